// Loading the bitmaps and composing the picture: the panel, the knobs and the
// Q buttons. Each change is composed into the picture and reaches the screen
// in one transfer of its area.
#include <initializer_list>

#include "../../resources/resource_ids.h"
#include "../shared_word.h"
#include "artwork.h"
#include "compose.h"
#include "gui.h"

// The set drawn for the editor's scale; a bitmap that cannot be loaded stays
// empty, and what needs it is not drawn.
void Gui::loadBitmaps() {
  const struct {
    int id;
    Image* bitmap;
  } kBitmaps[] = {{IDB_SKIN, &skinBitmap},           {IDB_KNOB_STRIP, &knobStrip},
                  {IDB_KNOB_MASK, &knobMask},         {IDB_STATUS_LEARNING, &statusLearning},
                  {IDB_STATUS_FORGOT, &statusForgot}, {IDB_Q_BUTTON1, &qButton1},
                  {IDB_Q_BUTTON2, &qButton2},         {IDB_Q_BUTTON3, &qButton3},
                  {IDB_Q_BUTTON_ROW, &qButtonRow}};
  for (const auto& entry : kBitmaps) loadArtwork(entry.id, geometry.halves, *entry.bitmap);
  windowPicture.resize(geometry.width, geometry.height);
}

void Gui::releaseBitmaps() {
  for (Image* bitmap : {&windowPicture, &skinBitmap, &knobStrip, &knobMask, &statusLearning, &statusForgot,
                        &qButton1, &qButton2, &qButton3, &qButtonRow})
    bitmap->clear();
}

// The skin under the knob, its disc blackened by the mask, the strip's frame
// laid into the disc; the strip's black surroundings leave the skin as it was.
void Gui::drawMultipleKnob(const Region& region, int32_t frame) {
  if (knobMask.empty() || knobStrip.empty()) return;  // no knob can be drawn without both
  const int32_t size = geometry.knobSize;
  transfer(windowPicture, region.left, region.top, skinBitmap, region.left, region.top, size, size);
  transfer(windowPicture, region.left, region.top, knobMask, 0, 0, size, size, Transfer::And);
  transfer(windowPicture, region.left, region.top, knobStrip, 0, size * frame, size, size, Transfer::Or);
}

void Gui::paintKnob(const Region& region, int32_t frame) {
  drawMultipleKnob(region, frame);
  face->show({region.left, region.top, region.left + geometry.knobSize - 1, region.top + geometry.knobSize - 1});
}

void Gui::drawPush(const Region& region, const Image& bitmap, int32_t width, int32_t sourceRow) {
  if (bitmap.empty()) return;
  transfer(windowPicture, region.left, region.top, bitmap, 0, sourceRow, width, geometry.qButtonHeight);
  face->show({region.left, region.top, region.left + width - 1, region.top + geometry.qButtonHeight - 1});
}

// The whole picture: the skin, the seven knobs, and the lit button of each
// band whose selector names one. Its face shows it.
void Gui::paint() {
  if (!isOpen()) return;
  transfer(windowPicture, 0, 0, skinBitmap, 0, 0, geometry.width, geometry.height);
  for (int band = 0; band < kBands; band++) drawMultipleKnob(knob[band].region, loadShared(knob[band].frame));
  const Image* buttons[kQButtons] = {&qButton1, &qButton2, &qButton3};
  for (int band = 0; band < kBands; band++) {
    int32_t selector = loadShared(pval->qSel[band]);
    if (selector >= 0 && selector < kQButtons)
      transfer(windowPicture, qRgn[band][selector].left, qRgn[band][selector].top, *buttons[selector], 0,
               geometry.qButtonHeight, qButtonWidth(band, selector), geometry.qButtonHeight);
  }
}
