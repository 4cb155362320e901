// A window of the host's, the parent it gives the editor in effEditOpen: an X
// window on the display of the test run ($DISPLAY), made on the one connection
// the program keeps, as a host's user-interface thread keeps one.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

// The program's connection to the display, made at first use and kept until
// the program ends; null when there is no display.
xcb_connection_t* hostConnection();

class HostWindow {
 public:
  // Its place and size on the screen.
  HostWindow(int left, int top, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The window's id in the pointer, as effEditOpen takes it on Linux.
  void* handle() const { return reinterpret_cast<void*>(uintptr_t(window)); }
  int children() const;  // windows directly inside it (the editor's), as the server has them

 private:
  xcb_window_t window = XCB_WINDOW_NONE;
};

// The id of a window that existed and is gone: a host's stale parent.
void* goneWindow();

// The host's window thread for a while: its connection's events taken and
// dropped, as a host's loop does, in steps of a millisecond.
void pump(int milliseconds);
