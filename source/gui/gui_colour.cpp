// The interface hue: recolouring the skin, and the colour the dialog sets and
// the system remembers.
#include "colour_store.h"
#include "gui.h"
#include "hue.h"

void Gui::changeHue() {
  if (skinBitmap.empty()) return;  // closed: the next open recolours the fresh skin
  shiftHue(reinterpret_cast<uint8_t*>(skinBitmap.pixels.data()), skinBitmap.width, skinBitmap.height,
           ptrdiff_t(skinBitmap.width) * 4, uint8_t(pval->uiColor & 0xFF), 4);
}

void Gui::setHueVal(int32_t value) {
  pval->uiColor = value;
  changeHue();
  if (isOpen()) face->repaintFrame();  // every coloured pixel of the skin lies in the frame
}

void Gui::storeDlgConf() { storeColour(pval->uiColor); }
