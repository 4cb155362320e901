// The editor: a 600 by 155 child window drawn from the skin bitmaps (900 by 233
// or 1200 by 310 from the sets drawn at 1.5x and 2x, on a screen of 144 or 192
// dpi). The effect tells it of every parameter change through updateControl,
// which only marks controls; a 5 ms timer redraws what was marked.
//
// This class is what the editor is on every system: its layout at each scale,
// hit tests, knob and button state, gestures, the status popup and the colour
// dialog's behaviour, and the picture composed from the bitmaps. How it reaches
// the screen is its face's (gui_face.h).
#pragma once

#include <cstdint>

#include "../../base/aeff_editor.h"
#include "../parameters.h"
#include "../pval.h"
#include "gui_face.h"
#include "image.h"
#include "layout.h"

class AudioEffectX;

struct Knob {
  Region region;
  int32_t frame;    // 0 to 79, the strip frame shown
  int32_t dragPos;  // 0 to 158, kept between drags
  bool resync;      // changed from elsewhere: the next drag starts from frame × 2
};

// trunc(value × 79) in double, limited to the strip; NaN shows the middle frame.
inline int32_t knobFrameFor(float value) { return truncateClamped(double(value) * 79.0, 0, kKnobFrames - 1, 39); }

class Gui : public AEffEditor {
 public:
  explicit Gui(AudioEffectX* effect);  // AudioEffectX: a new scale asks the host to resize
  ~Gui() override;

  VstInt32 getRect(ERect** rect) override;
  VstInt32 open(void* parentWindow) override;
  void close() override;

  // Called by the effect, on any thread, after it stored a value: marks only.
  void updateControl(float value, int32_t index);

  PVAL* sharedRecord() const { return pval; }
  int32_t learnTarget = -1;  // -1 never armed, 0 cleared, 1 to 7 the band waiting for a controller
  // Counts the gestures that armed a learn: each one binds the next control change,
  // even when it names the band that learned last.
  int32_t learnGesture = 0;

  // For the face: what the window shows, its sizes, and the handlers of what
  // happens to it. Closed, the editor has no picture, and its window must
  // pass the mouse by.
  bool isOpen() const { return !skinBitmap.empty(); }
  const Image& picture() const { return windowPicture; }
  const Geometry& size() const { return geometry; }
  void paint();    // composes the whole picture anew, as a repaint shows it
  void onTimer();  // every 5 ms: redraws what was marked
  void leftBtnDown(int16_t x, int16_t y);
  // A move to client (x, y); `dragging` when the left button is down and the
  // pointer's screen row `screenY` is known.
  void mouseMove(int16_t x, int16_t y, bool dragging, int32_t screenY);
  void leftBtnUp();
  void endDrag();  // the face lost the mouse to another window: the drag ends
  void rghtBtnDown(int16_t x, int16_t y, bool control, bool shift);
  void changeCursor();  // after every move: the hand over the logo
  void followDpi(unsigned dpi);  // while open: the host's window moved to another DPI
  void setHueVal(int32_t value);  // the dialog's slider moved
  void storeDlgConf();            // the dialog was closed with its button or its close box

  friend struct GuiInspector;  // white-box tests

 private:
  void closeNow();

  // Display scaling.
  void setScale(int halves);  // regions and sizes of a scale
  void askHostForSize();

  // Drawing.
  void loadBitmaps();
  void releaseBitmaps();
  void paintKnob(const Region& region, int32_t frame);
  void drawMultipleKnob(const Region& region, int32_t frame);
  void drawPush(const Region& region, const Image& bitmap, int32_t width, int32_t sourceRow);
  // A Q button's image is as wide as its hit area (at 1.5x, 31 or 32 pixels).
  int32_t qButtonWidth(int band, int button) const {
    return qRgn[band][button].right - qRgn[band][button].left + 1;
  }

  void displayStatus();

  // Colour.
  void changeHue();

  GuiFace* face;
  ERect rect{0, 0, kEditorHeight, kEditorWidth};  // the size last told to the host
  Geometry geometry = geometryFor(kHalves1x);
  int pendingTravel = 0;  // drag travel in half pixels not yet a whole step
  Image windowPicture;    // what the window shows, composed here
  Image skinBitmap;       // recoloured in place
  Image knobStrip, knobMask, statusLearning, statusForgot, qButton1, qButton2, qButton3, qButtonRow;
  Region configRgn{};
  Region qRgn[kBands][kQButtons]{};
  PVAL* pval;
  Knob knob[kBands] = {};
  int16_t mouseX = 0, mouseY = 0;
  int32_t activeControl = 0;  // 0, or 1000 + band while that knob is dragged
  int32_t lastY = 0;          // screen y of the previous drag step; 0: none
  bool firstOpen = true;
  bool showForgot = false;
  bool anyChanged = false;
  bool knobChanged[kBands] = {};
  bool qChanged[kBands] = {};
};
