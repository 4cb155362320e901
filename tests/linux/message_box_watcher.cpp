#include "message_box_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stopwatch.h"

namespace {

constexpr long long kPatience = 5000;  // milliseconds a window waits to be told
constexpr long long kAskAgain = 500;   // milliseconds before a window still up is asked again

void waitAMoment() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

}  // namespace

std::string asShown(const char* text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  line.erase(line.find_last_not_of(' ') + 1);  // all blank: npos + 1 is 0
  return line;
}

MessageBoxWatcher::MessageBoxWatcher(Answer answer, const char* title)
    : title(title), linePrefix(std::string(title) + ": "), answering(answer == Answer::AtOnce) {
  std::fflush(stderr);
  if (pipe2(lines, O_CLOEXEC) == 0) {
    fcntl(lines[0], F_SETFL, O_NONBLOCK);  // the writer blocks when it is full, never loses a line
    formerStandardError = dup(2);
    dup2(lines[1], 2);
  }
  connection = xcb_connect(nullptr, nullptr);
  if (!xcb_connection_has_error(connection)) {
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    netName = atom("_NET_WM_NAME");
    utf8 = atom("UTF8_STRING");
    protocols = atom("WM_PROTOCOLS");
    deleteWindow = atom("WM_DELETE_WINDOW");
    // Told of every top-level window mapped, unmapped or destroyed from now on.
    const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, events);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  thread = std::thread([this] { watch(); });
}

MessageBoxWatcher::~MessageBoxWatcher() {
  answering = true;
  Stopwatch stopwatch;
  while (!openBoxes().empty() && stopwatch.milliseconds() < 3000) waitAMoment();
  stopping = true;
  thread.join();
  {
    std::lock_guard<std::mutex> lock(mutex);
    std::fflush(stderr);
    readStandardError();
  }
  if (formerStandardError >= 0) {
    dup2(formerStandardError, 2);
    close(formerStandardError);
  }
  close(lines[0]);
  close(lines[1]);
  xcb_disconnect(connection);
}

xcb_atom_t MessageBoxWatcher::atom(const char* name) const {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return found;
}

// Passes everything on as it comes, and keeps the warnings' texts for their windows.
void MessageBoxWatcher::readStandardError() const {
  if (lines[0] < 0) return;
  char chunk[4096];
  ssize_t got;
  while ((got = read(lines[0], chunk, sizeof chunk)) > 0) {
    if (write(formerStandardError, chunk, size_t(got)) < 0) {
      // Nowhere to pass it on to: the lines are still read.
    }
    partLine.append(chunk, size_t(got));
    for (size_t end; (end = partLine.find('\n')) != std::string::npos; partLine.erase(0, end + 1)) {
      const std::string line = partLine.substr(0, end);
      if (line.compare(0, linePrefix.size(), linePrefix) == 0) unclaimed.push_back(line.substr(linePrefix.size()));
    }
  }
}

std::vector<SeenBox> MessageBoxWatcher::seen() const {
  std::lock_guard<std::mutex> lock(mutex);
  std::fflush(stderr);
  readStandardError();
  return boxes;
}

bool MessageBoxWatcher::waitForSeen(size_t count, int milliseconds) const {
  Stopwatch stopwatch;
  while (seen().size() < count) {
    if (stopwatch.milliseconds() >= milliseconds) return false;
    waitAMoment();
  }
  return true;
}

std::vector<xcb_window_t> MessageBoxWatcher::ofTheTitle(const xcb_window_t* windows, int count) const {
  // Every question asked before any answer is waited for: one round trip in all.
  struct Questions {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_property_cookie_t name, netName;
  };
  std::vector<Questions> asked;
  for (int i = 0; i < count; i++)
    asked.push_back({xcb_get_window_attributes(connection, windows[i]),
                     xcb_get_property(connection, 0, windows[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
                     xcb_get_property(connection, 0, windows[i], netName, utf8, 0, 64)});
  std::vector<xcb_window_t> found;
  for (int i = 0; i < count; i++) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, asked[size_t(i)].attributes, nullptr);
    bool titled = false;
    for (xcb_get_property_cookie_t cookie : {asked[size_t(i)].name, asked[size_t(i)].netName}) {
      xcb_get_property_reply_t* property = xcb_get_property_reply(connection, cookie, nullptr);
      if (property)
        titled |= std::string(static_cast<const char*>(xcb_get_property_value(property)),
                              size_t(xcb_get_property_value_length(property))) == title;
      std::free(property);
    }
    if (titled && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) found.push_back(windows[i]);
    std::free(attributes);
  }
  return found;
}

std::vector<xcb_window_t> MessageBoxWatcher::openBoxes() const {
  if (xcb_connection_has_error(connection)) return {};
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
  if (!tree) return {};
  std::vector<xcb_window_t> found = ofTheTitle(xcb_query_tree_children(tree), xcb_query_tree_children_length(tree));
  std::free(tree);
  return found;
}

// What a window manager sends for the close box.
void MessageBoxWatcher::askToClose(xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = protocols;
  message.data.data32[0] = deleteWindow;
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// Windows are followed by the events of the root's children, so that a
// window made with the id of one just closed (the server hands a gone
// client's ids to the next) counts as the new window it is.
void MessageBoxWatcher::watch() {
  struct Recorded {
    xcb_window_t window;
    Stopwatch since, asked;
    bool answered;
  };
  std::vector<Recorded> recorded;  // windows seen and not yet gone
  auto forget = [&](xcb_window_t window) {
    auto same = [&](const Recorded& r) { return r.window == window; };
    recorded.erase(std::remove_if(recorded.begin(), recorded.end(), same), recorded.end());
  };
  while (!stopping) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      readStandardError();
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const uint8_t type = event->response_type & 0x7F;  // without the bit of events another client sent
      if (type == XCB_MAP_NOTIFY) {
        const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        if (!ofTheTitle(&window, 1).empty()) {
          forget(window);
          std::lock_guard<std::mutex> lock(mutex);
          readStandardError();  // its line was written before the window was made
          // The latest line is this window's: earlier ones were printed while another was up.
          boxes.push_back({unclaimed.empty() ? std::string() : unclaimed.back(), !unclaimed.empty()});
          unclaimed.clear();
          recorded.push_back(Recorded{window, {}, {}, false});
        }
      } else if (type == XCB_UNMAP_NOTIFY) {
        forget(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
      } else if (type == XCB_DESTROY_NOTIFY) {
        forget(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
      }
      std::free(event);
    }
    for (Recorded& known : recorded) {
      // A window left open too long means a blocked caller: free it, so that
      // the test fails instead of hanging.
      const bool due = answering || known.since.milliseconds() > kPatience;
      if (due && (!known.answered || known.asked.milliseconds() > kAskAgain)) {
        askToClose(known.window);
        known.answered = true;
        known.asked = Stopwatch();
      }
    }
    waitAMoment();
  }
}
