// Xft.dpi set on the display for a scope, as a desktop sets it: in the root
// window's RESOURCE_MANAGER property, which is put back as it was afterwards.
// Tests that use it hold ctest's "x11_display" resource lock.
#pragma once

#include <xcb/xcb.h>

#include <string>

#include "x11_probe.h"

class ScopedXftDpi {
 public:
  // `value` as it is written after "Xft.dpi:\t"; null for no Xft.dpi line at all.
  ScopedXftDpi(X11Probe& probe, const char* value);
  ~ScopedXftDpi();
  ScopedXftDpi(const ScopedXftDpi&) = delete;
  ScopedXftDpi& operator=(const ScopedXftDpi&) = delete;

 private:
  void write(const std::string& resources);

  X11Probe& probe;
  bool existed = false;
  std::string before;
};
