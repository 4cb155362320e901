#include "message_window.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "display_connection.h"
#include "panel_style.h"
#include "top_level.h"
#include "xcb_reply.h"

namespace {

constexpr int kMargin = 16;          // pixels round the rule, the text and the button
constexpr uint16_t kRuleHeight = 2;  // the accent rule across the top, as on the skin's title bar
constexpr uint16_t kButtonWidth = 72, kButtonHeight = 24;
constexpr int kNarrowest = 240;  // pixels; a short line still gets a box of some width
const char kButtonLabel[] = "OK";
const char kWindowClass[] = "r4m-message\0R4-M";  // instance and class, each ended by a NUL
// Keys that answer as OK does: Return, keypad Enter, Escape and Space.
constexpr xcb_keysym_t kAnsweringKeys[] = {0xFF0D, 0xFF8D, 0xFF1B, 0x0020};

// The server frees whatever a connection still holds when it closes.
class Connection {
 public:
  explicit Connection(const char* display) : connection(connectToDisplay(display, &screenNumber)) {}
  ~Connection() { xcb_disconnect(connection); }  // also the error object a failed connect gives
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  xcb_connection_t* get() const { return connection; }
  // The display's default screen; null when nothing was connected.
  const xcb_screen_t* screen() const {
    if (xcb_connection_has_error(connection)) return nullptr;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = screenNumber; roots.rem && skip > 0; skip--) xcb_screen_next(&roots);
    return roots.rem ? roots.data : nullptr;
  }

 private:
  int screenNumber = 0;
  xcb_connection_t* connection;
};

class MessageWindow {
 public:
  MessageWindow(xcb_connection_t* connection, const xcb_screen_t& screen, const char* title, const std::string& line);
  ~MessageWindow() { xcb_destroy_window(connection, window); }
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // Returns when OK is given by any of its ways or the connection fails.
  void waitForAnswer();

 private:
  void layOut();
  void readKeyboard();
  bool answers(const xcb_generic_event_t& event);
  bool answeringKey(xcb_keycode_t key) const;
  void paint();

  xcb_connection_t* connection;
  PanelPainter painter;
  const std::string line;
  const xcb_window_t window;
  const TopLevelAtoms atoms;
  uint16_t width = 0, height = 0;
  PanelRect rule{}, button{};
  int baseline = 0;
  xcb_keycode_t firstKey = 0;
  uint8_t symbolsPerKey = 0;
  std::vector<xcb_keysym_t> keySymbols;  // the server's keyboard map, symbolsPerKey for each key from firstKey
  bool held = false;                     // the first mouse button went down on OK and has not come up yet
};

MessageWindow::MessageWindow(xcb_connection_t* connection, const xcb_screen_t& screen, const char* title,
                             const std::string& line)
    : connection(connection),
      painter(connection, screen),
      line(line),
      window(xcb_generate_id(connection)),
      atoms(internTopLevelAtoms(connection)) {
  layOut();
  const int16_t x = int16_t(std::max(0, (screen.width_in_pixels - width) / 2));
  const int16_t y = int16_t(std::max(0, (screen.height_in_pixels - height) / 2));
  const uint32_t values[] = {painter.pixel(Shade::panel),
                             XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                 XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root, x, y, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  describeDialog(connection, window, atoms, title, kWindowClass, sizeof kWindowClass, x, y, width, height);
  readKeyboard();
  xcb_map_window(connection, window);
}

void MessageWindow::layOut() {
  const int textWidth = painter.textWidth(line);
  width = uint16_t(std::max(kNarrowest, textWidth + 2 * kMargin));
  rule = {kMargin, kMargin, uint16_t(width - 2 * kMargin), kRuleHeight};
  baseline = rule.y + kRuleHeight + kMargin + painter.ascent();
  button = {int16_t((width - kButtonWidth) / 2), int16_t(baseline + painter.descent() + kMargin), kButtonWidth,
            kButtonHeight};
  height = uint16_t(button.y + kButtonHeight + kMargin);
}

void MessageWindow::readKeyboard() {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  firstKey = setup->min_keycode;
  XcbReply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, firstKey, uint8_t(setup->max_keycode - firstKey + 1)), nullptr));
  if (!map) return;  // the mouse and the close box still answer
  symbolsPerKey = map->keysyms_per_keycode;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
  keySymbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(map.get()));
}

bool MessageWindow::answeringKey(xcb_keycode_t key) const {
  if (key < firstKey) return false;
  const size_t unshifted = size_t(key - firstKey) * symbolsPerKey;  // the key's first symbol
  if (unshifted >= keySymbols.size()) return false;
  return std::find(std::begin(kAnsweringKeys), std::end(kAnsweringKeys), keySymbols[unshifted]) !=
         std::end(kAnsweringKeys);
}

void MessageWindow::paint() {
  painter.fill(window, rule, Shade::accent);
  painter.text(window, kMargin, baseline, line, Shade::text, Shade::panel);
  painter.pushButton(window, button, kButtonLabel, held);
}

// True when the event answers the window.
bool MessageWindow::answers(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {  // the top bit marks events sent by other clients
    case XCB_EXPOSE:
      if (reinterpret_cast<const xcb_expose_event_t&>(event).count == 0) paint();
      return false;
    case XCB_BUTTON_PRESS: {
      const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
      if (press.detail != XCB_BUTTON_INDEX_1 || !button.contains(press.event_x, press.event_y)) return false;
      held = true;
      painter.pushButton(window, button, kButtonLabel, held);
      return false;
    }
    case XCB_BUTTON_RELEASE: {  // the press's implicit grab brings it here wherever the pointer is
      const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
      if (release.detail != XCB_BUTTON_INDEX_1 || !held) return false;
      held = false;
      painter.pushButton(window, button, kButtonLabel, held);
      return button.contains(release.event_x, release.event_y);
    }
    case XCB_KEY_PRESS:
      return answeringKey(reinterpret_cast<const xcb_key_press_event_t&>(event).detail);
    case XCB_CLIENT_MESSAGE:
      return asksToClose(reinterpret_cast<const xcb_client_message_event_t&>(event), atoms);
    case XCB_DESTROY_NOTIFY:  // destroyed by another client: nothing is left to answer
      return true;
  }
  return false;
}

void MessageWindow::waitForAnswer() {
  const int descriptor = xcb_get_file_descriptor(connection);
  for (;;) {
    // What the last event drew (at first, the window itself) goes out before
    // the next event is looked for: a flush may itself read events off the
    // socket into XCB's queue, where poll() would not see them.
    xcb_flush(connection);
    if (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
      if (answers(*event)) return;
      continue;
    }
    if (xcb_connection_has_error(connection)) return;  // the display is gone: as if OK
    pollfd readable{descriptor, POLLIN, 0};
    if (poll(&readable, 1, -1) < 0 && errno != EINTR) return;
  }
}

}  // namespace

MessageOutcome showMessageWindow(const char* display, const char* title, const std::string& line) {
  if (!display || !*display) return MessageOutcome::noDisplay;
  Connection server(display);
  const xcb_screen_t* screen = server.screen();
  if (!screen) return MessageOutcome::noDisplay;
  MessageWindow window(server.get(), *screen, title, line);
  window.waitForAnswer();
  return MessageOutcome::answered;
}
