/*
 * Win32 helpers for editor tests: a black borderless popup that stands in for the host's parent
 * window, a count of its direct child windows, a handle to a window already destroyed, and a
 * message pump that dispatches for at least a given time.
 */
#include "host_window.h"

#include <chrono>
#include <thread>

#include "stopwatch.h"

namespace {
const char kHostClass[] = "R4MHostWindow";
}

HWND makeHostWindow(int left, int top, int width, int height) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kHostClass;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RegisterClassA(&windowClass);  // fails harmlessly when already registered
  return CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_VISIBLE, left, top, width, height, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

HostWindow::HostWindow(int left, int top, int width, int height)
    : window(makeHostWindow(left, top, width, height)) {}

HostWindow::~HostWindow() { DestroyWindow(window); }

int HostWindow::children() const {
  int count = 0;
  // Walks only direct children: each call returns the next child after the previous one, and null
  // ends the walk.
  for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(window, child, nullptr, nullptr))
    count++;
  return count;
}

void* goneWindow() {
  HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  return gone;
}

void pump(int milliseconds) {
  Stopwatch stopwatch;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // Sleeping 1 ms between drains keeps the loop from spinning, and the do-while drains once even
    // for zero or a negative time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (stopwatch.milliseconds() < milliseconds);
}
