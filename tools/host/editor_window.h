// The host's window for the plug-in's editor, one kind per system (a Win32
// popup window, an X11 top-level window): what the editor opens in, the DPI it
// finds there, and what it shows, read back from the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin.h"

class EditorWindow {
 public:
  // Made shown, width by height pixels; null with `error` set.
  static std::unique_ptr<EditorWindow> make(int width, int height, std::string& error);
  virtual ~EditorWindow() = default;

  // What effEditOpen takes: the window's handle or X window id.
  virtual void* handle() = 0;
  // The DPI the editor finds in this window.
  virtual unsigned dpi() = 0;
  virtual void resize(int width, int height) = 0;
  // Lets the editor paint, then reads the window's pixels: bottom-up 24-bit
  // rows (blue, green, red), each padded to a multiple of 4 bytes. False when
  // they could not be read.
  virtual bool capture(Plugin& plugin, int width, int height, std::vector<uint8_t>& rows) = 0;
};

// Runs `shot` on a display at `dpi` (96, 144 or 192; 0: as it is) and answers
// its exit code, or 1 after saying why the display cannot be at that DPI.
int atDisplayDpi(unsigned dpi, const std::function<int()>& shot);
