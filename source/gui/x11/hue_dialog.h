// The colour dialog on X11: a top-level window titled "R4-M Configuration"
// with its own copy of the dialog picture, a vertical slider (lowest at the
// top, as the Windows trackbar) in a "UI Color" group, and a "Close" button,
// in the editor's panel style. It reports what the user did; the face tells
// the editor.
#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "../image.h"
#include "dialog_layout.h"
#include "panel_style.h"
#include "x11_display.h"

enum class DialogAnswer {
  nothing,
  hueMoved,    // hue() has a new value
  closeAsked,  // the Close button or the close box
};

class HueDialog {
 public:
  HueDialog();
  ~HueDialog();
  // Shown at the centre of the default screen, laid out for a scale (halves: 2 1x, 3 1.5x, 4 2x).
  void open(X11Display& display, const Image& picture, int32_t lowest, int32_t highest, int32_t hue, int halves);
  void close();
  void forget();  // the connection has gone, and the window with it
  bool shown() const { return window != XCB_NONE; }
  bool owns(xcb_window_t other) const { return shown() && other == window; }
  int32_t hue() const { return value; }
  DialogAnswer handle(const xcb_generic_event_t& event);

 private:
  DialogAnswer onPress(const xcb_button_press_event_t& press);
  DialogAnswer onMotion(int32_t row);
  DialogAnswer onRelease(const xcb_button_release_event_t& release);
  void paint();
  void paintSlider();
  void paintButton();

  X11Display* display = nullptr;
  std::unique_ptr<PanelPainter> painter;
  xcb_window_t window = XCB_NONE;
  xcb_gcontext_t pictureContext = XCB_NONE;
  PixelFormat format;
  Image picture;  // its own: the dialog may outlive the editor's bitmaps
  DialogLayout layout{};
  int32_t lowest = 0, highest = 1, value = 0;
  int32_t grabOffset = 0;  // the pointer's row less the thumb's centre, while the thumb is dragged
  bool sliding = false;    // the first button went down on the slider and has not come up
  bool pressing = false;   // the first button went down on Close and has not come up
  bool pressingInside = false;
};
