// Mouse gestures: knob drags, Q buttons, the logo, MIDI learn and forget.
#include "../../base/audio_effect.h"
#include "../../resources/resource_ids.h"
#include "../shared_word.h"
#include "artwork.h"
#include "gui.h"

namespace {
constexpr float kQValues[kQButtons] = {0.0f, 0.1f, 0.2f};  // wide, medium, narrow
constexpr int kLowestHue = 1, kHighestHue = 240;           // the colour dialog's slider
constexpr int kStatusMilliseconds = 800;                    // how long the status popup shows
}  // namespace

void Gui::leftBtnDown(int16_t x, int16_t y) {
  endDrag();  // a drag whose button-up went elsewhere ends with the next press
  for (int band = 0; band < kBands; band++) {
    if (checkMouseRgn(knob[band].region, x, y)) {
      storeShared(activeControl, kFirstKnobControl + band);  // the drag starts with the first move
      return;
    }
  }
  if (checkMouseRgn(configRgn, x, y)) {
    if (face->dialogShown()) {
      face->closeDialog();  // closed this way, the colour is not stored
    } else {
      Image dialogPicture;  // drawn for the editor's scale; the dialog keeps its own copy
      loadArtwork(IDB_DIALOG_PICTURE, geometry.halves, dialogPicture);
      face->openDialog(dialogPicture, kLowestHue, kHighestHue, pval->uiColor);
    }
  }
  const Image* buttons[kQButtons] = {&qButton1, &qButton2, &qButton3};
  for (int button = 0; button < kQButtons; button++) {
    for (int band = 0; band < kBands; band++) {
      if (!checkMouseRgn(qRgn[band][button], x, y)) continue;
      if (isOpen()) {
        drawPush(qRgn[band][button], *buttons[button], qButtonWidth(band, button), geometry.qButtonHeight);
        int32_t before = loadShared(pval->qSel[band]);
        if (before != button && before >= 0 && before < kQButtons)
          drawPush(qRgn[band][before], *buttons[before], qButtonWidth(band, before), 0);
      }
      effect->setParameter(kFirstQParam + band, kQValues[button]);
      return;
    }
  }
}

void Gui::mouseMove(int16_t x, int16_t y, bool dragging, int32_t screenY) {
  mouseX = x;
  mouseY = y;
  if (!dragging) return;
  int32_t control = loadShared(activeControl);
  if (control < kFirstKnobControl || control >= kFirstKnobControl + kBands) return;
  Knob& dragged = knob[control - kFirstKnobControl];
  int start = dragged.dragPos;
  if (loadShared(dragged.resync)) {
    storeShared(dragged.resync, false);
    start = loadShared(dragged.frame) * 2;
  }
  // Up raises the value. A step is one pixel at 1x, 1.5 at 1.5x, 2 at 2x: the
  // travel is counted in half pixels and what is not yet a whole step waits.
  pendingTravel += lastY != 0 ? 2 * (lastY - screenY) : 0;
  lastY = screenY;
  int steps = start + pendingTravel / geometry.halves;
  pendingTravel %= geometry.halves;
  if (steps < 0 || steps > kDragSteps) pendingTravel = 0;  // nothing beyond the limits is kept
  if (steps < 0) steps = 0;
  if (steps > kDragSteps) steps = kDragSteps;
  dragged.dragPos = steps;
  double value = double(steps) / double(kDragSteps);
  storeShared(pval->gainValue[control - kFirstKnobControl], value);
  effect->setParameterAutomated(kFirstGainParam + control - kFirstKnobControl, float(value));
}

void Gui::leftBtnUp() { endDrag(); }  // the face has let go of the mouse

void Gui::endDrag() {
  storeShared(activeControl, int32_t(0));
  lastY = 0;
  pendingTravel = 0;
}

void Gui::rghtBtnDown(int16_t x, int16_t y, bool control, bool shift) {
  if (control) {
    showForgot = false;
    for (int band = 1; band <= kBands; band++) {
      if (checkMouseRgn(knob[band - 1].region, x, y) && loadShared(learnTarget) != band) {
        storeShared(learnTarget, int32_t(band));
        storeShared(learnGesture, loadShared(learnGesture) + 1);  // after the band: the effect reads it first
        displayStatus();
        return;
      }
    }
  }
  if (shift) {
    showForgot = true;
    storeShared(learnTarget, int32_t(0));
    for (int band = 1; band <= kBands; band++) {
      if (checkMouseRgn(knob[band - 1].region, x, y)) {
        effect->setParameter(kForgetCommand, float(band));
        displayStatus();
        return;
      }
    }
  }
}

void Gui::changeCursor() { face->setHandCursor(checkMouseRgn(configRgn, mouseX, mouseY)); }

// Centred on the pointer, which lies 31 pixels (at 1x) below the popup's top
// edge; the one-pixel border does not scale.
void Gui::displayStatus() {
  int32_t x, y;
  if (!face->pointerOnScreen(x, y)) return;  // nowhere to put the popup
  face->showPopup(x - geometry.popupLeft, y - geometry.popupAbove, geometry.popupWidth, geometry.popupHeight,
                  showForgot ? statusForgot : statusLearning, kStatusMilliseconds);
}
