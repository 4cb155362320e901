// The status popup on X11: an override-redirect window with a one-pixel
// border, showing its own copy of a picture, translucent where a compositor
// honours _NET_WM_WINDOW_OPACITY, gone at its deadline.
#pragma once

#include <xcb/xcb.h>

#include <chrono>

#include "../image.h"
#include "x11_display.h"

class StatusPopup {
 public:
  using Clock = std::chrono::steady_clock;

  // Replaces the one shown: width by height pixels inside the border, whose
  // top left corner is at (x, y) of the default screen.
  void show(X11Display& display, int32_t x, int32_t y, int32_t width, int32_t height, const Image& picture,
            int milliseconds);
  void close();
  void forget();  // the connection has gone, and the window with it
  bool shown() const { return window != XCB_NONE; }
  bool owns(xcb_window_t other) const { return shown() && other == window; }
  Clock::time_point deadline() const { return goes; }
  void handle(const xcb_generic_event_t& event);

 private:
  X11Display* display = nullptr;
  xcb_window_t window = XCB_NONE;
  xcb_gcontext_t context = XCB_NONE;
  PixelFormat format;
  Image picture;  // its own: it may outlive the editor's bitmaps
  Clock::time_point goes;
};
