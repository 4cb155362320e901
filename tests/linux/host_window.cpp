/*
 * Provides the test's single X connection, the host windows an editor is opened into, and a way to
 * let time pass with events drained. hostConnection makes the connection at its first call and
 * every other function here uses it. HostWindow makes and maps a black window on the first screen.
 * goneWindow yields the id of such a window after it is destroyed. pump flushes and drops events
 * for a given time.
 */
#include "host_window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "stopwatch.h"

xcb_connection_t* hostConnection() {
  // A function-local static, so the connection is made once and never closed; after a failed
  // connect, null is kept and returned on every later call.
  static xcb_connection_t* const connection = [] {
    xcb_connection_t* made = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(made)) {
      xcb_disconnect(made);
      return static_cast<xcb_connection_t*>(nullptr);
    }
    return made;
  }();
  return connection;
}

HostWindow::HostWindow(int left, int top, int width, int height) {
  xcb_connection_t* connection = hostConnection();
  // Without a display the window stays XCB_WINDOW_NONE, which the destructor and children() check.
  if (!connection) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  window = xcb_generate_id(connection);
  const uint32_t background[] = {screen->black_pixel};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(left), int16_t(top),
                    uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL, background);
  xcb_map_window(connection, window);
  // Made and mapped before its id goes to the plug-in, which uses it on a connection of its own.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

HostWindow::~HostWindow() {
  if (window == XCB_WINDOW_NONE) return;
  xcb_destroy_window(hostConnection(), window);
  xcb_flush(hostConnection());
}

int HostWindow::children() const {
  xcb_connection_t* connection = hostConnection();
  if (!connection || window == XCB_WINDOW_NONE) return 0;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  // A failed query, as for a window already destroyed, counts as no children.
  int count = tree ? xcb_query_tree_children_length(tree) : 0;
  std::free(tree);
  return count;
}

void* goneWindow() {
  void* gone;
  {
    HostWindow window(0, 0, 10, 10);
    gone = window.handle();
  }
  // Destroyed on the server before its id is used.
  if (xcb_connection_t* connection = hostConnection())
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  return gone;
}

void pump(int milliseconds) {
  xcb_connection_t* connection = hostConnection();
  Stopwatch stopwatch;
  // A do-while loop, so events are flushed and drained at least once even for 0 milliseconds.
  do {
    if (connection) {
      xcb_flush(connection);
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (stopwatch.milliseconds() < milliseconds);
}
