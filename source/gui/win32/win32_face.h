// The editor's face on Windows: a child window of the host's window with a
// 5 ms window timer, the picture put on it with GDI, a layered popup for the
// status, and the colour dialog from the library's dialog template.
#pragma once

#include <windows.h>

#include "../gui.h"
#include "../gui_face.h"

class Win32Face : public GuiFace {
 public:
  explicit Win32Face(Gui& gui);  // registers the window classes
  ~Win32Face() override;         // destroys what windows are left, unregisters the classes

  unsigned dpiNow() override;
  unsigned dpiOf(void* parent) override;
  bool openWindow(void* parent, int32_t width, int32_t height) override;
  void closeWindow() override;
  void releaseMouse() override;
  void resizeWindow(int32_t width, int32_t height) override;
  void show(const Region& area) override;
  void repaintFrame() override;
  void repaintAll() override;
  void setHandCursor(bool hand) override;
  bool pointerOnScreen(int32_t& x, int32_t& y) override;
  void showPopup(int32_t x, int32_t y, int32_t width, int32_t height, const Image& picture,
                 int milliseconds) override;
  void closePopup() override;
  bool dialogShown() override;
  void openDialog(const Image& picture, int32_t lowest, int32_t highest, int32_t hue) override;
  void closeDialog() override;

 private:
  void registerClasses();
  static LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK veWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK dlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void forgetWindow(HWND window);

  Gui& gui;
  HWND mainWnd = nullptr;
  HWND veWnd = nullptr;
  HWND dlgWnd = nullptr;
  HDC windowDC = nullptr;  // mainWnd's, from open to close
  HBITMAP dialogPicture = nullptr;  // the dialog's own, from its creation to its destruction
  Image popupPicture;               // the popup's own: it may outlive the editor's bitmaps
  HCURSOR handCursor = nullptr, arrowCursor = nullptr;
  char mainClass[32] = {};
  char veClass[32] = {};
  UINT_PTR timerId = 0;
};
