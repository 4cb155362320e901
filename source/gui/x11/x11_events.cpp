// The event thread: X events to the window they concern, the editor's 5 ms
// tick, and the popup's deadline.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "x11_face.h"
#include "xcb_reply.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(5);  // the editor's timer

xcb_window_t windowOf(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {  // the top bit marks events sent by other clients
    case XCB_EXPOSE: return reinterpret_cast<const xcb_expose_event_t&>(event).window;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: return reinterpret_cast<const xcb_button_press_event_t&>(event).event;  // one layout
    case XCB_DESTROY_NOTIFY: return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
    case XCB_CLIENT_MESSAGE: return reinterpret_cast<const xcb_client_message_event_t&>(event).window;
  }
  return XCB_NONE;
}

// Milliseconds to wait for `then`, rounded up so that the wait never ends before it.
int millisecondsUntil(Clock::time_point then, Clock::time_point now) {
  if (then <= now) return 0;
  return int(std::chrono::ceil<std::chrono::milliseconds>(then - now).count());
}

// Reading an eventfd resets its count; another reader having taken it first is no fault.
void resetWakes(int descriptor) {
  uint64_t count;
  [[maybe_unused]] const ssize_t got = read(descriptor, &count, sizeof count);
}

}  // namespace

void X11Face::run() {
  std::unique_lock<std::recursive_mutex> hold(lock);  // handlers run with it, waits without
  const int connection = xcb_get_file_descriptor(display->connection()), wakes = wakeDescriptor;
  Clock::time_point nextTick = Clock::now() + kTick;
  while (!stopping && !display->broken()) {
    const Clock::time_point now = Clock::now();
    if (editor.shown() && now >= nextTick) {
      gui.onTimer();
      nextTick += kTick;
      if (nextTick <= now) nextTick = now + kTick;  // ticks missed are not made up for
    }
    if (popup.shown() && now >= popup.deadline()) popup.close();
    handleQueued();  // last: anything read off the socket so far is handled before the wait
    if (!anythingShown()) break;
    int timeout = -1;
    if (editor.shown()) timeout = millisecondsUntil(nextTick, now);
    if (popup.shown()) timeout = std::min(timeout < 0 ? INT32_MAX : timeout, millisecondsUntil(popup.deadline(), now));
    hold.unlock();
    pollfd waits[] = {{connection, POLLIN, 0}, {wakes, POLLIN, 0}};
    poll(waits, 2, timeout);
    if (waits[1].revents & POLLIN) resetWakes(wakes);
    hold.lock();
  }
  endSession();
  eventsEnded = true;
}

// A run of moves over one window counts as its last: a drag that falls behind
// catches up in one step rather than many.
void X11Face::handleQueued() {
  xcb_connection_t* link = display->connection();
  for (;;) {
    XcbReply<xcb_generic_event_t> motion;
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(link)}) {
      const bool moves = (event->response_type & 0x7F) == XCB_MOTION_NOTIFY;
      if (motion && (!moves || windowOf(*event) != windowOf(*motion))) {
        handle(*motion);
        motion.reset();
      }
      if (moves)
        motion = std::move(event);
      else
        handle(*event);
    }
    if (!motion) return;
    handle(*motion);  // what it drew was flushed, which may have read more events off the socket
  }
}

void X11Face::handle(const xcb_generic_event_t& event) {
  const xcb_window_t window = windowOf(event);  // none for errors: requests about windows already gone
  if (editor.owns(window)) {
    editor.handle(event, gui);
  } else if (popup.owns(window)) {
    popup.handle(event);
  } else if (dialog.owns(window)) {
    switch (dialog.handle(event)) {
      case DialogAnswer::hueMoved: gui.setHueVal(dialog.hue()); break;
      case DialogAnswer::closeAsked:
        dialog.close();
        gui.storeDlgConf();
        break;
      case DialogAnswer::nothing: break;
    }
  }
}

void X11Face::endSession() {
  editor.forget();
  popup.forget();
  dialog.forget();
  display.reset();
}
