// The editor's life: construction, open and close, the change marks and the
// timer tick that redraws what was marked.
#include <initializer_list>
#include <new>

#include "gui.h"

#include "../../base/audio_effect_x.h"
#include "../module_instance.h"
#include "../shared_word.h"
#include "dpi.h"

Gui::Gui(AudioEffectX* effect) : AEffEditor(effect), pval(new (std::nothrow) PVAL{}) {
  registerClasses();
  firstOpen = true;
  if (pval) initPVAL(*pval);  // without it the effect gives up (its ready() is false)
  setScale(kHalves1x);
  handCursor = LoadCursor(nullptr, IDC_HAND);
  arrowCursor = LoadCursor(nullptr, IDC_ARROW);
}

// Every region and size of the editor at a scale; at 1x they are the 1x layout itself.
void Gui::setScale(int halves) {
  geometry = geometryFor(halves);
  configRgn = scaledRegion(kConfigRegion, halves);
  for (int band = 1; band <= kBands; band++) {
    for (int button = 1; button <= kQButtons; button++)
      qRgn[band - 1][button - 1] = scaledRegion(qButtonRegion(band, button), halves);
    knob[band - 1].region = scaledRegion(knobRegion(band), halves);
  }
  if (frameRgn) DeleteObject(frameRgn);
  frameRgn = CreateRectRgn(0, 0, geometry.width, geometry.height);
  HRGN inner = CreateRectRgn(geometry.innerLeft, geometry.innerTop, geometry.innerRight, geometry.innerBottom);
  CombineRgn(frameRgn, frameRgn, inner, RGN_DIFF);
  DeleteObject(inner);
}

// The effect has already freed pval: nothing here may touch it.
Gui::~Gui() {
  if (skinDC) releaseBitmaps();  // the host closed the instance with the editor open
  if (mainWnd) KillTimer(mainWnd, timerId);  // before the window goes: WM_NCDESTROY forgets its handle
  for (HWND* window : {&mainWnd, &veWnd, &dlgWnd})
    if (*window && IsWindow(*window)) DestroyWindow(*window);
  UnregisterClassA(mainClass, moduleInstance);
  UnregisterClassA(veClass, moduleInstance);
  DeleteObject(frameRgn);
}

// Open, the size shown; closed, the size at the DPI known now: the calling
// thread's (the system's for a DPI-aware thread, 96 for any other).
VstInt32 Gui::getRect(ERect** out) {
  Geometry size = isOpen() ? geometry : geometryFor(halvesForDpi(dpiOfThread()));
  rect = ERect{0, 0, int16_t(size.height), int16_t(size.width)};
  *out = &rect;
  return 0;
}

VstInt32 Gui::open(void* parentWindow) {
  if (isOpen()) close();  // a host that opens twice gets one window, not two
  systemWindow = parentWindow;
  if (!parentWindow) return 0;  // the editor is a child window: without a parent there is none
  setScale(halvesForDpi(dpiOfWindow(static_cast<HWND>(parentWindow))));
  createWindow();
  if (!mainWnd) return 0;  // nothing made: no DC, no bitmaps, still closed
  storeShared(pval->editorOpen, int32_t(1));
  loadBitmaps();
  if (firstOpen) {
    for (int band = 0; band < kBands; band++) {
      knob[band].frame = knobFrameFor(effect->getParameter(kFirstGainParam + band));
      knob[band].resync = true;
    }
    for (int band = 0; band < kBands; band++)
      storeShared(pval->qSel[band], qSelFor(effect->getParameter(kFirstQParam + band)));
    pval->uiColor = 100;
    readStoredColour();
    firstOpen = false;
  } else {
    // Gains may have changed while the editor was closed (programs, automation):
    // the knobs show the current values, from the widened gains the effect keeps.
    for (int band = 0; band < kBands; band++) {
      knob[band].frame = knobFrameFor(float(pval->gainValue[band]));
      knob[band].resync = true;
    }
  }
  changeHue();
  attachSkin();
  askHostForSize();  // the host asked for the size at another DPI than its window has
  return 1;
}

void Gui::close() {
  storeShared(pval->editorOpen, int32_t(0));
  if (mainWnd && GetCapture() == mainWnd) ReleaseCapture();  // the host's window may stay: give it the mouse back
  endDrag();
  if (skinDC) releaseBitmaps();  // from now on the child window ignores the mouse
}

void Gui::updateControl(float value, int32_t index) {
  if (index >= kFirstGainParam && index < kFirstGainParam + kBands) {
    int band = index - kFirstGainParam;
    storeShared(knob[band].frame, knobFrameFor(value));
    storeShared(knobChanged[band], true);
    if (loadShared(activeControl) != kFirstKnobControl + band) storeShared(knob[band].resync, true);
  } else if (index >= kFirstQParam && index < kFirstQParam + kBands) {
    storeShared(qChanged[index - kFirstQParam], true);
  }
  storeShared(anyChanged, true);
}

void Gui::onTimer() {
  if (!loadShared(anyChanged) || !isOpen()) return;
  // Cleared before the scan: a mark made meanwhile raises it again for the next tick.
  storeShared(anyChanged, false);
  for (int band = 0; band < kBands; band++) {
    if (!loadShared(knobChanged[band])) continue;
    storeShared(knobChanged[band], false);
    paintKnob(knob[band].region, loadShared(knob[band].frame));
  }
  for (int band = 0; band < kBands; band++) {
    if (!loadShared(qChanged[band])) continue;
    storeShared(qChanged[band], false);
    int32_t selector = loadShared(pval->qSel[band]);
    if (selector >= 0 && selector < kQButtons)
      drawPush(qRgn[band][0], windowDC, qButtonRow, geometry.qRowWidth, geometry.qButtonHeight * selector);
  }
}
