// The editor's life: construction, open and close, the change marks and the
// timer tick that redraws what was marked.
#include <new>

#include "gui.h"

#include "../../base/audio_effect_x.h"
#include "../shared_word.h"
#include "colour_store.h"

namespace {

// Brackets a call from the host's thread, so that a face with a thread of its
// own calls no handler meanwhile.
class HostCall {
 public:
  explicit HostCall(GuiFace* face) : face(face) { face->beginHostCall(); }
  ~HostCall() { face->endHostCall(); }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

 private:
  GuiFace* face;
};

}  // namespace

// Without a face or the shared record the effect gives up (its ready() is false).
Gui::Gui(AudioEffectX* effect) : AEffEditor(effect), face(makeGuiFace(*this)) {
  pval = face ? new (std::nothrow) PVAL{} : nullptr;
  firstOpen = true;
  if (pval) initPVAL(*pval);
  setScale(kHalves1x);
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
}

// The face goes first, with its windows: none of them can call in any more.
// The effect frees pval after this.
Gui::~Gui() { delete face; }

// Open, the size shown; closed, the size at the DPI known now: the calling
// thread's (the system's for a DPI-aware thread, 96 for any other).
VstInt32 Gui::getRect(ERect** out) {
  Geometry shown = isOpen() ? geometry : geometryFor(halvesForDpi(face->dpiNow()));
  rect = ERect{0, 0, int16_t(shown.height), int16_t(shown.width)};
  *out = &rect;
  return 0;
}

VstInt32 Gui::open(void* parentWindow) {
  HostCall call(face);
  if (isOpen()) closeNow();  // a host that opens twice gets one window, not two
  systemWindow = parentWindow;
  if (!parentWindow) return 0;  // the editor is a child window: without a parent there is none
  setScale(halvesForDpi(face->dpiOf(parentWindow)));
  if (!face->openWindow(parentWindow, geometry.width, geometry.height)) return 0;  // still closed
  storeShared(pval->editorOpen, int32_t(1));
  loadBitmaps();
  if (firstOpen) {
    for (int band = 0; band < kBands; band++) {
      storeShared(knob[band].frame, knobFrameFor(effect->getParameter(kFirstGainParam + band)));
      storeShared(knob[band].resync, true);
    }
    for (int band = 0; band < kBands; band++)
      storeShared(pval->qSel[band], qSelFor(effect->getParameter(kFirstQParam + band)));
    pval->uiColor = 100;
    readStoredColour(pval->uiColor);
    firstOpen = false;
  } else {
    // Gains may have changed while the editor was closed (programs, automation):
    // the knobs show the current values, from the widened gains the effect keeps.
    for (int band = 0; band < kBands; band++) {
      storeShared(knob[band].frame, knobFrameFor(float(loadShared(pval->gainValue[band]))));
      storeShared(knob[band].resync, true);
    }
  }
  changeHue();
  paint();  // the picture is ready before the window's first repaint asks for it
  askHostForSize();  // the host asked for the size at another DPI than its window has
  return 1;
}

void Gui::close() {
  HostCall call(face);
  closeNow();
}

void Gui::closeNow() {
  storeShared(pval->editorOpen, int32_t(0));
  face->closeWindow();  // the host's window may stay: it gets the mouse back
  endDrag();
  releaseBitmaps();  // from now on the window ignores the mouse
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
      drawPush(qRgn[band][0], qButtonRow, geometry.qRowWidth, geometry.qButtonHeight * selector);
  }
}
