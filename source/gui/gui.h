// The editor: a 600 by 155 child window drawn from the skin bitmaps (900 by 233
// or 1200 by 310 from the sets drawn at 1.5x and 2x, on a host window of 144 or
// 192 dpi). The effect tells it of every parameter change through
// updateControl, which only marks controls; a 5 ms window timer redraws what
// was marked.
#pragma once

#include <windows.h>

#include <cstdint>

#include "../../base/aeff_editor.h"
#include "../parameters.h"
#include "../pval.h"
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

  friend struct GuiInspector;  // white-box tests

 private:
  // Windows and timer.
  void registerClasses();
  void createWindow();
  void setTimerON();
  void onTimer();
  static LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK veWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void forgetWindow(HWND window);
  bool isOpen() const { return skinDC != nullptr; }

  // Display scaling.
  void setScale(int halves);  // regions, sizes and the frame region of a scale
  void followDpi(unsigned dpi);  // while open: the host's window moved to another DPI
  void askHostForSize();

  // Drawing.
  HBITMAP loadBitmap(int id) const;
  void loadBitmaps();
  void attachSkin();
  void releaseBitmaps();
  void paint(HDC target);
  void paintKnob(const Region& region, int32_t frame);
  void drawMultipleKnob(const Region& region, int32_t frame, HDC target, HDC work, HDC mask, HDC strip);
  void drawPush(const Region& region, HDC target, HBITMAP bitmap, int width, int sourceRow);
  void paintVeWnd();
  // A Q button's image is as wide as its hit area (at 1.5x, 31 or 32 pixels).
  int qButtonWidth(int band, int button) const { return qRgn[band][button].right - qRgn[band][button].left + 1; }

  // Mouse.
  void leftBtnDown(int16_t x, int16_t y);
  void mouseMove(WPARAM keys, LPARAM position);
  void leftBtnUp();
  void endDrag();
  void rghtBtnDown(int16_t x, int16_t y);
  void changeCursor();
  void displayStatus();
  void createVeWnd(int x, int y);

  // Colour and configuration dialog.
  void changeHue();
  void setHueVal(int32_t value);
  void createDialog();
  static INT_PTR CALLBACK dlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void storeDlgConf();
  void readStoredColour();

  ERect rect{0, 0, kEditorHeight, kEditorWidth};  // the size last told to the host
  Geometry geometry = geometryFor(kHalves1x);
  int pendingTravel = 0;  // drag travel in half pixels not yet a whole step
  HWND mainWnd = nullptr;
  HWND veWnd = nullptr;
  HWND dlgWnd = nullptr;
  HRGN frameRgn = nullptr;
  HDC windowDC = nullptr;
  HDC skinDC = nullptr;
  HBITMAP skinBitmap = nullptr;
  HGDIOBJ skinDCDefault = nullptr;  // what skinDC held before the skin was selected
  BITMAP skinInfo{};
  HBITMAP knobStrip = nullptr, knobMask = nullptr, statusLearning = nullptr, statusForgot = nullptr,
          qButton1 = nullptr, qButton2 = nullptr, qButton3 = nullptr, qButtonRow = nullptr;
  HBITMAP dialogPicture = nullptr;  // the colour dialog's, from its creation to its destruction
  Region configRgn{};
  Region qRgn[kBands][kQButtons]{};
  PVAL* pval;
  Knob knob[kBands] = {};
  HCURSOR handCursor = nullptr, arrowCursor = nullptr;
  int16_t mouseX = 0, mouseY = 0;
  char mainClass[32] = {};
  char veClass[32] = {};
  UINT_PTR timerId = 0;
  int32_t activeControl = 0;  // 0, or 1000 + band while that knob is dragged
  int lastY = 0;              // screen y of the previous drag step; 0: none
  bool firstOpen = true;
  bool showForgot = false;
  bool anyChanged = false;
  bool knobChanged[kBands] = {};
  bool qChanged[kBands] = {};
};
