// A window of the host's, the parent it gives the editor in effEditOpen.
#pragma once

#include <windows.h>

// A top-level window of the host's, black, of that place and size on the screen.
HWND makeHostWindow(int left, int top, int width, int height);

class HostWindow {
 public:
  // Its place and size on the screen.
  HostWindow(int left, int top, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  void* handle() const { return window; }  // the HWND, as effEditOpen takes it
  int children() const;                    // windows directly inside it (the editor's)

 private:
  HWND window;
};

// A handle of a window that existed and is gone: a host's stale parent.
void* goneWindow();

// Runs the thread's messages for a while: paints, timer ticks, popups.
void pump(int milliseconds);
