// An editor's connection to the X server: the screens, how a visual takes the
// editor's pixels, and the atoms and cursors its windows use. XCB reports
// errors per request and never ends the process, as a library in a host's
// process must not.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

#include "top_level.h"

// How 0x00RRGGBB words go into a ZPixmap of a visual: 32 bits a pixel with the
// colour in the low three bytes, which a 24-bit TrueColor visual shows as they
// are. At depth 32 the top byte is alpha and must be opaque.
struct PixelFormat {
  uint8_t depth = 0;       // 24 or 32
  bool swapBytes = false;  // the server takes the most significant byte first
};

class X11Display {
 public:
  // The display $DISPLAY names; null when none is named or none answers.
  static std::unique_ptr<X11Display> connect();
  // Closing the connection frees every window, cursor and graphics context made on it.
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  xcb_connection_t* connection() const { return link; }
  bool broken() const { return xcb_connection_has_error(link) != 0; }
  // The screen a window made now would be on: the one the display name gives.
  const xcb_screen_t& defaultScreen() const { return *screen; }
  // The screen whose root window is `root`; null for none.
  const xcb_screen_t* screenOf(xcb_window_t root) const;
  // The format of windows of `visual` at `depth`; false where the editor
  // cannot draw (anything but 24-bit TrueColor red, green, blue at 32 bits a pixel).
  bool formatOf(const xcb_screen_t& on, xcb_visualid_t visual, uint8_t depth, PixelFormat& format) const;
  const TopLevelAtoms& topLevelAtoms() const { return atoms; }
  xcb_atom_t opacityAtom() const { return opacity; }  // _NET_WM_WINDOW_OPACITY
  // "hand2" or "left_ptr" from the cursor font.
  xcb_cursor_t cursor(bool hand) const { return hand ? handCursor : arrowCursor; }

 private:
  X11Display(xcb_connection_t* link, const xcb_screen_t* screen);
  void makeCursors();

  xcb_connection_t* link;
  const xcb_screen_t* screen;
  TopLevelAtoms atoms;
  xcb_atom_t opacity;
  xcb_cursor_t handCursor = XCB_NONE, arrowCursor = XCB_NONE;
};
