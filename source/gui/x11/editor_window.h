// The editor's child window in the host's window: the picture put on it, the
// cursor, and the mouse passed on to the editor. The pointer grab X gives a
// window from a button press until the last release is the drag's capture;
// no other client can take the pointer meanwhile, so a drag ends with its own
// release, a close or a new press.
#pragma once

#include <xcb/xcb.h>

#include "../gui.h"
#include "x11_display.h"

class EditorWindow {
 public:
  // Made and mapped in `parent`, width by height pixels, with the parent's
  // visual; false when `parent` is no window the editor can draw in.
  bool open(X11Display& display, xcb_window_t parent, int32_t width, int32_t height);
  void close();   // destroys the window: the host's window gets the mouse back
  void forget();  // the connection has gone, and the window with it
  bool shown() const { return window != XCB_NONE; }
  bool owns(xcb_window_t other) const { return shown() && other == window; }

  void resize(int32_t width, int32_t height);
  void releaseMouse();
  void setHandCursor(bool hand);
  // Puts an area of the picture on the window now.
  void show(const Image& picture, const Region& area);
  // Repaints, passes the mouse on, and forgets a window its host destroyed.
  void handle(const xcb_generic_event_t& event, Gui& gui);

 private:
  void onExpose(const xcb_expose_event_t& expose, Gui& gui);

  X11Display* display = nullptr;
  xcb_window_t window = XCB_NONE;
  xcb_gcontext_t context = XCB_NONE;
  PixelFormat format;
  bool handShown = false;
  Region exposed{};  // the exposures of a series so far, united
  bool anyExposed = false;
};
