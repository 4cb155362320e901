// The test's own client of the X display ($DISPLAY, an Xvfb without a window
// manager): finds top-level windows by title, reads their pixels back, and
// gives them real input through the XTEST extension, as a user would.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A part of a window, in its own pixels: [left, right) x [top, bottom).
struct Area {
  int left, top, right, bottom;
};

struct Capture {
  int x = 0, y = 0, width = 0, height = 0;  // the window's place on the screen
  std::vector<uint32_t> pixels;             // 0xRRGGBB, rows top down

  int count(uint32_t rgb) const { return count(rgb, {0, 0, width, height}); }
  int count(uint32_t rgb, Area area) const;
  // The smallest area holding every pixel of `rgb`; false when there is none.
  bool areaOf(uint32_t rgb, Area& area) const;
};

class X11Probe {
 public:
  X11Probe();
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;

  bool connected() const { return screen != nullptr; }
  // For requests of a test's own, on the same connection.
  xcb_connection_t* link() const { return connection; }
  xcb_window_t root() const { return screen->root; }
  int screenWidth() const { return screen->width_in_pixels; }
  int screenHeight() const { return screen->height_in_pixels; }

  // The mapped top-level windows whose WM_NAME is `title`.
  std::vector<xcb_window_t> windowsTitled(const std::string& title);
  // The first such window to appear within the time; XCB_WINDOW_NONE if none did.
  xcb_window_t waitForWindow(const std::string& title, int milliseconds = 5000);
  // False when the window is still mapped after the time.
  bool waitUntilGone(xcb_window_t window, int milliseconds = 5000);
  // A text property (WM_NAME, _NET_WM_NAME, ...) as stored.
  std::string textProperty(xcb_window_t window, const char* property);
  // The window's pixels once `ready` says they are; what it shows after the time otherwise.
  Capture captureWhen(xcb_window_t window, const std::function<bool(const Capture&)>& ready, int milliseconds = 5000);

  void movePointer(int screenX, int screenY);
  void pressButton(uint8_t button = XCB_BUTTON_INDEX_1);
  void releaseButton(uint8_t button = XCB_BUTTON_INDEX_1);
  // What a window manager does for a new window: gives it the keyboard. (Without
  // one the keyboard may stay with whoever took it last, Wine's desktop say.)
  void focus(xcb_window_t window);
  void typeKey(uint32_t keysym);
  // A key held down until released: a modifier for the clicks between.
  void pressKey(uint32_t keysym);
  void releaseKey(uint32_t keysym);
  // What a window manager sends for the close box (WM_DELETE_WINDOW).
  void askToClose(xcb_window_t window);
  // Closes the connection of the client that made the window, as xkill does.
  void killOwner(xcb_window_t window);

 private:
  Capture capture(xcb_window_t window);
  xcb_atom_t atom(const char* name);
  void fakeInput(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0);
  xcb_keycode_t keycodeOf(uint32_t keysym);  // 0 for none

  xcb_connection_t* connection;
  const xcb_screen_t* screen = nullptr;
};
