// The window classes, the editor's child window and its timer, the status
// popup, and the window procedures that pass input on to the editor.
#include "win32_face.h"

#include <initializer_list>
#include <new>

#include <cstdio>

#include "../../win32/module_instance.h"
#include "dpi.h"
#include "present.h"

namespace {

template <class Object>
Object* objectOf(HWND window) {
  return reinterpret_cast<Object*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

bool registerClass(const char* name, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_GLOBALCLASS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = moduleInstance;
  windowClass.lpszClassName = name;
  return RegisterClassA(&windowClass) != 0;
}

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The whole client area of a window of the picture's size.
Region wholeOf(const Image& picture) { return {0, 0, picture.width - 1, picture.height - 1}; }

}  // namespace

GuiFace* makeGuiFace(Gui& gui) { return new (std::nothrow) Win32Face(gui); }

Win32Face::Win32Face(Gui& gui) : gui(gui) {
  registerClasses();
  handCursor = LoadCursor(nullptr, IDC_HAND);
  arrowCursor = LoadCursor(nullptr, IDC_ARROW);
}

Win32Face::~Win32Face() {
  if (windowDC) ReleaseDC(mainWnd, windowDC);  // the host closed the instance with the editor open
  // Released once: the window's WM_NCDESTROY below would release it again, and
  // the common DC may by then be another thread's (a message box measuring its text).
  windowDC = nullptr;
  if (mainWnd) KillTimer(mainWnd, timerId);    // before the window goes: WM_NCDESTROY forgets its handle
  for (HWND* window : {&mainWnd, &veWnd, &dlgWnd})
    if (*window && IsWindow(*window)) DestroyWindow(*window);
  UnregisterClassA(mainClass, moduleInstance);
  UnregisterClassA(veClass, moduleInstance);
}

// Class names come from the tick count, so instances differ. Instances made in
// the same millisecond (a host loading a project) would collide and the first
// one closed would unregister the other's classes: the next free count is taken.
void Win32Face::registerClasses() {
  DWORD tick = GetTickCount();
  for (int attempt = 0; attempt < 1000; attempt++, tick += 4) {
    std::snprintf(mainClass, sizeof mainClass, "V1%0xld", unsigned(tick));
    std::snprintf(veClass, sizeof veClass, "V2%0xld", unsigned(tick + 1));
    timerId = tick + 3;
    if (!registerClass(mainClass, mainProc)) continue;
    if (registerClass(veClass, veWndProc)) return;
    UnregisterClassA(mainClass, moduleInstance);
  }
}

unsigned Win32Face::dpiNow() { return dpiOfThread(); }

unsigned Win32Face::dpiOf(void* parent) { return dpiOfWindow(static_cast<HWND>(parent)); }

bool Win32Face::openWindow(void* parent, int32_t width, int32_t height) {
  if (mainWnd && IsWindow(mainWnd)) DestroyWindow(mainWnd);  // a child left from the last open
  mainWnd = CreateWindowExA(0, mainClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                            static_cast<HWND>(parent), nullptr, moduleInstance, nullptr);
  if (!mainWnd) return false;
  SetWindowLongPtrA(mainWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetTimer(mainWnd, timerId, 5, nullptr);
  windowDC = GetDC(mainWnd);
  return true;
}

void Win32Face::closeWindow() {
  releaseMouse();  // the host's window may stay: give it the mouse back
  if (windowDC) ReleaseDC(mainWnd, windowDC);
  windowDC = nullptr;
}

void Win32Face::releaseMouse() {
  if (mainWnd && GetCapture() == mainWnd) ReleaseCapture();
}

void Win32Face::resizeWindow(int32_t width, int32_t height) {
  SetWindowPos(mainWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Face::show(const Region& area) {
  if (windowDC) present(windowDC, gui.picture(), area);
}

// The frame round the inner panel: the whole window without the panel.
void Win32Face::repaintFrame() {
  const Geometry& size = gui.size();
  HRGN frameRgn = CreateRectRgn(0, 0, size.width, size.height);
  HRGN inner = CreateRectRgn(size.innerLeft, size.innerTop, size.innerRight, size.innerBottom);
  CombineRgn(frameRgn, frameRgn, inner, RGN_DIFF);
  InvalidateRgn(mainWnd, frameRgn, FALSE);
  DeleteObject(inner);
  DeleteObject(frameRgn);
}

void Win32Face::repaintAll() { InvalidateRect(mainWnd, nullptr, FALSE); }

void Win32Face::setHandCursor(bool hand) { SetCursor(hand ? handCursor : arrowCursor); }

bool Win32Face::pointerOnScreen(int32_t& x, int32_t& y) {
  POINT cursor;
  if (!GetCursorPos(&cursor)) return false;
  x = cursor.x;
  y = cursor.y;
  return true;
}

// WS_POPUPWINDOW gives the one-pixel border; layered, it lets the host show through.
void Win32Face::showPopup(int32_t x, int32_t y, int32_t width, int32_t height, const Image& picture,
                          int milliseconds) {
  closePopup();
  popupPicture = picture;
  veWnd = CreateWindowExA(WS_EX_LAYERED, veClass, "", WS_POPUPWINDOW | WS_VISIBLE, x, y, width + 2, height + 2,
                          mainWnd, nullptr, moduleInstance, nullptr);
  if (!veWnd) return;
  SetLayeredWindowAttributes(veWnd, 0, kPopupOpacity, LWA_ALPHA);
  SetWindowLongPtrA(veWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetTimer(veWnd, 0, UINT(milliseconds), nullptr);
}

void Win32Face::closePopup() {
  if (veWnd) DestroyWindow(veWnd);
}

// A window destroyed by someone else (the host's parent going away) is forgotten,
// so that no stale handle is ever destroyed or drawn on.
void Win32Face::forgetWindow(HWND window) {
  if (window == mainWnd && windowDC) ReleaseDC(window, windowDC);
  if (window == mainWnd) windowDC = nullptr;
  for (HWND* recorded : {&mainWnd, &veWnd, &dlgWnd})
    if (*recorded == window) *recorded = nullptr;
}

LRESULT CALLBACK Win32Face::mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Face* face = objectOf<Win32Face>(window);
  if (!face) return DefWindowProcA(window, message, wParam, lParam);
  Gui& gui = face->gui;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return face->onMouse(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paintInfo;
      HDC target = BeginPaint(window, &paintInfo);
      if (gui.isOpen()) {  // after close there is no picture to show
        gui.paint();
        present(target, gui.picture(), wholeOf(gui.picture()));
      }
      EndPaint(window, &paintInfo);
      return 0;
    }
    case WM_ERASEBKGND:  // paint covers the whole window
    case WM_SETCURSOR:   // the cursor is set on mouse moves
      return 1;
    case WM_TIMER:
      gui.onTimer();
      return 0;
    case WM_CAPTURECHANGED:  // another window took the mouse: its button-up will not come here
      if (reinterpret_cast<HWND>(lParam) != window) gui.endDrag();
      break;
    case WM_DPICHANGED:  // a host passing on its own window's message: the new DPI in the low word
      if (gui.isOpen()) gui.followDpi(LOWORD(wParam));
      return 0;
    case WM_DPICHANGED_AFTERPARENT:  // what Windows sends a child of a per-monitor aware window
      if (gui.isOpen()) gui.followDpi(dpiOfWindow(window));
      return 0;
    case WM_NCDESTROY:
      face->forgetWindow(window);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Closed, the child may stay in a host's window: a click there must change nothing.
LRESULT Win32Face::onMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!gui.isOpen()) return DefWindowProcA(window, message, wParam, lParam);
  const auto x = int16_t(LOWORD(lParam)), y = int16_t(HIWORD(lParam));
  switch (message) {
    case WM_MOUSEMOVE: {
      // Every move with the button down holds the mouse, dragging or not.
      POINT cursor{};
      const bool dragging = (wParam & MK_LBUTTON) && GetCursorPos(&cursor);
      if (dragging) SetCapture(window);
      gui.mouseMove(x, y, dragging, cursor.y);
      gui.changeCursor();
      return 0;
    }
    case WM_LBUTTONDOWN:
      gui.leftBtnDown(x, y);
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      gui.leftBtnUp();
      return 0;
    case WM_RBUTTONDOWN:
      gui.rghtBtnDown(x, y, keyDown(VK_CONTROL), keyDown(VK_SHIFT));
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Face::veWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Face* face = objectOf<Win32Face>(window);
  if (!face) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paintInfo;
      HDC target = BeginPaint(window, &paintInfo);
      present(target, face->popupPicture, wholeOf(face->popupPicture));
      EndPaint(window, &paintInfo);
      return 0;
    }
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_NCDESTROY:
      face->forgetWindow(window);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
