// A host window at a chosen display DPI. Windows gives a window the DPI of its
// screen; Wine has one DPI for every screen, the prefix's setting (LogPixels
// under HKCU\Control Panel\Desktop), which a process reads when it starts. So
// to run at another DPI under Wine a program runs itself again with the
// setting changed, and puts the old setting back afterwards.
#pragma once

#include <windows.h>

// Makes the calling thread per-monitor DPI-aware (v2 where there is one), as
// current hosts are, or not DPI-aware at all. False where Windows has no such
// setting (before Windows 10 1607).
bool makeThreadDpiAware(bool aware = true);
// What a window made now on this thread gets; 96 where Windows cannot tell.
unsigned threadDpi();
unsigned windowDpi(HWND window);
bool runningUnderWine();
// Runs this program's own command line again in a child process with the
// prefix's DPI set to `dpi`, waits for it and gives its exit code; false, with
// the last error set, when it could not start. `childMark` is set in the
// child's environment, so that the child can tell that it is the second run.
bool runAgainAtDpi(unsigned dpi, const char* childMark, DWORD& exitCode);
