// What the editor asks of a window system: its face. One per system: a Win32
// child window drawn with GDI, an X11 child window of the host's window. The
// editor composes every pixel itself (Gui::picture) and makes every decision;
// a face only takes pixels to the screen and passes input, ticks and dialog
// changes back to the editor's handlers.
//
// Threads: the editor calls a face from the host's thread (open, close, the
// destructor) and from the face's own handlers; a face calls the editor's
// handlers (paint, onTimer, the mouse, the dialog) one at a time, and never
// between beginHostCall and endHostCall. Only updateControl, which marks and
// draws nothing, runs on any thread at any time.
#pragma once

#include <cstdint>

#include "image.h"
#include "layout.h"

class Gui;

constexpr int kPopupOpacity = 230;  // of 255: the status popup lets the host's window show through

class GuiFace {
 public:
  virtual ~GuiFace() = default;

  // The host's thread enters and leaves open, close or the destructor. A face
  // whose handlers run on a thread of its own holds them off meanwhile.
  virtual void beginHostCall() {}
  virtual void endHostCall() {}

  // The DPI a window made now would have; 96 where the system tells none.
  virtual unsigned dpiNow() = 0;
  // The DPI of the host's window `parent`; 96 where the system tells none.
  virtual unsigned dpiOf(void* parent) = 0;

  // The editor's child window in the host's window `parent`, width by height
  // pixels, with its 5 ms timer. False when none could be made.
  virtual bool openWindow(void* parent, int32_t width, int32_t height) = 0;
  // The editor has closed: its window must ignore the mouse from now on and
  // hold no capture; a face may destroy it.
  virtual void closeWindow() = 0;
  // A drag ends here: the window lets go of the mouse if it holds it.
  virtual void releaseMouse() = 0;
  virtual void resizeWindow(int32_t width, int32_t height) = 0;

  // Takes an area of the editor's picture to the screen now.
  virtual void show(const Region& area) = 0;
  // Has the editor paint and show the panel's frame (around the inner panel,
  // where every coloured pixel lies) or the whole window, as a repaint does.
  virtual void repaintFrame() = 0;
  virtual void repaintAll() = 0;

  virtual void setHandCursor(bool hand) = 0;
  // The pointer's place on the screen; false when it cannot be told.
  virtual bool pointerOnScreen(int32_t& x, int32_t& y) = 0;

  // The status popup: a client area of width by height showing `picture`,
  // inside a one-pixel border, the window's top left corner at screen (x, y),
  // shown for `milliseconds`. A new one replaces the one shown.
  virtual void showPopup(int32_t x, int32_t y, int32_t width, int32_t height, const Image& picture,
                         int milliseconds) = 0;
  virtual void closePopup() = 0;

  // The colour dialog: a top-level window of its own with `picture` and a
  // vertical slider from lowest to highest, set to `hue`. Moving the slider
  // calls Gui::setHueVal; closing it with its button or its close box closes
  // it and calls Gui::storeDlgConf.
  virtual bool dialogShown() = 0;
  virtual void openDialog(const Image& picture, int32_t lowest, int32_t highest, int32_t hue) = 0;
  virtual void closeDialog() = 0;  // without storing the colour
};

// The face of the system the library is built for.
GuiFace* makeGuiFace(Gui& gui);  // null when it cannot be allocated
