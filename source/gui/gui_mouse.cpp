// Mouse gestures: knob drags, Q buttons, the logo, MIDI learn and forget.
#include "../../base/audio_effect.h"
#include "../module_instance.h"
#include "../shared_word.h"
#include "gui.h"

namespace {
bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }
constexpr float kQValues[kQButtons] = {0.0f, 0.1f, 0.2f};  // wide, medium, narrow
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
    if (dlgWnd && IsWindowVisible(dlgWnd)) {
      DestroyWindow(dlgWnd);  // closed this way, the colour is not stored
      dlgWnd = nullptr;
    } else {
      createDialog();
    }
  }
  HBITMAP buttons[kQButtons] = {qButton1, qButton2, qButton3};
  for (int button = 0; button < kQButtons; button++) {
    for (int band = 0; band < kBands; band++) {
      if (!checkMouseRgn(qRgn[band][button], x, y)) continue;
      if (isOpen()) {
        drawPush(qRgn[band][button], windowDC, buttons[button], qButtonWidth(band, button), geometry.qButtonHeight);
        int32_t before = loadShared(pval->qSel[band]);
        if (before != button && before >= 0 && before < kQButtons)
          drawPush(qRgn[band][before], windowDC, buttons[before], qButtonWidth(band, before), 0);
      }
      effect->setParameter(kFirstQParam + band, kQValues[button]);
      return;
    }
  }
}

void Gui::mouseMove(WPARAM keys, LPARAM position) {
  mouseX = int16_t(LOWORD(position));
  mouseY = int16_t(HIWORD(position));
  if (!(keys & MK_LBUTTON)) return;
  POINT cursor;
  if (!GetCursorPos(&cursor)) return;  // no position to take a step from
  SetCapture(mainWnd);
  int32_t control = loadShared(activeControl);
  if (control < kFirstKnobControl || control >= kFirstKnobControl + kBands) return;
  Knob& dragged = knob[control - kFirstKnobControl];
  int y = cursor.y;
  int start = dragged.dragPos;
  if (loadShared(dragged.resync)) {
    storeShared(dragged.resync, false);
    start = loadShared(dragged.frame) * 2;
  }
  // Up raises the value. A step is one pixel at 1x, 1.5 at 1.5x, 2 at 2x: the
  // travel is counted in half pixels and what is not yet a whole step waits.
  pendingTravel += lastY != 0 ? 2 * (lastY - y) : 0;
  lastY = y;
  int steps = start + pendingTravel / geometry.halves;
  pendingTravel %= geometry.halves;
  if (steps < 0 || steps > kDragSteps) pendingTravel = 0;  // nothing beyond the limits is kept
  if (steps < 0) steps = 0;
  if (steps > kDragSteps) steps = kDragSteps;
  dragged.dragPos = steps;
  double value = double(steps) / double(kDragSteps);
  pval->gainValue[control - kFirstKnobControl] = value;
  effect->setParameterAutomated(kFirstGainParam + control - kFirstKnobControl, float(value));
}

void Gui::leftBtnUp() {
  ReleaseCapture();
  endDrag();
}

void Gui::endDrag() {
  storeShared(activeControl, int32_t(0));
  lastY = 0;
  pendingTravel = 0;
}

void Gui::rghtBtnDown(int16_t x, int16_t y) {
  if (keyDown(VK_CONTROL)) {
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
  if (keyDown(VK_SHIFT)) {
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

void Gui::changeCursor() { SetCursor(checkMouseRgn(configRgn, mouseX, mouseY) ? handCursor : arrowCursor); }

void Gui::displayStatus() {
  POINT cursor;
  if (!GetCursorPos(&cursor)) return;  // nowhere to put the popup
  if (veWnd) DestroyWindow(veWnd);
  createVeWnd(cursor.x, cursor.y);
  if (veWnd) SetTimer(veWnd, 0, 800, nullptr);
}

// Centred on the pointer, which lies 31 pixels (at 1x) below the popup's top
// edge; the one-pixel border is the system's and does not scale.
void Gui::createVeWnd(int x, int y) {
  veWnd = CreateWindowExA(WS_EX_LAYERED, veClass, "", WS_POPUPWINDOW | WS_VISIBLE, x - geometry.popupLeft,
                          y - geometry.popupAbove, geometry.popupWidth + 2, geometry.popupHeight + 2, mainWnd, nullptr,
                          moduleInstance, nullptr);
  if (!veWnd) return;
  SetLayeredWindowAttributes(veWnd, 0, 230, LWA_ALPHA);
  SetWindowLongPtrA(veWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}
