// The DPI of the host's window and of the calling thread. The functions that
// tell it came with Windows 10 (1607): they are looked up at run time, so that
// the library still loads where they are missing, and the answer there is 96.
#pragma once

#include <windows.h>

constexpr unsigned kBaseDpi = 96;  // 100% scaling: 1x

// 96 when the calling thread is not DPI-aware: Windows stretches its windows.
unsigned dpiOfWindow(HWND window);
// The system's DPI for a DPI-aware thread, else 96: what a window made now would get.
unsigned dpiOfThread();
