// Display scaling while the editor is open: the host's window moved to a
// screen of another DPI, and telling the host the size that goes with a scale.
#include "../../base/audio_effect_x.h"
#include "gui.h"

// The bitmaps of the new scale replace the old ones; the regions, the window
// and the host's window follow. Knob frames, Q selections and the colour stay.
void Gui::followDpi(unsigned dpi) {
  int halves = halvesForDpi(dpi);
  if (halves == geometry.halves) return;
  face->releaseMouse();  // a drag's positions belong to the old scale
  endDrag();
  face->closePopup();  // drawn at the old scale; it lasts 800 ms anyway
  releaseBitmaps();
  setScale(halves);
  loadBitmaps();
  changeHue();
  face->resizeWindow(geometry.width, geometry.height);
  askHostForSize();
  face->repaintAll();
}

// Only when the size differs from the one last told, so that a host whose
// getRect answer already fits hears nothing (and at 1x nothing changes).
void Gui::askHostForSize() {
  if (rect.right - rect.left == geometry.width && rect.bottom - rect.top == geometry.height) return;
  rect = ERect{0, 0, int16_t(geometry.height), int16_t(geometry.width)};
  static_cast<AudioEffectX*>(effect)->sizeWindow(geometry.width, geometry.height);
}
