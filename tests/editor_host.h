// A host window with the real editor inside, and the pictures to compare it with.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "expected_panel.h"
#include "host_window.h"
#include "test_host.h"

// Where the editor keeps its colour for the Windows user.
extern const char kColourKey[];
// Stores "UI Color" as the colour dialog would.
void storeColour(DWORD value);

// Reads a 24-bit bitmap resource of the plug-in, recoloured as the editor does
// with each hue in turn (none: as stored).
Picture resourcePicture(HMODULE module, int id, std::vector<int> hues = {});
// What the window shows now (its client area, from the screen).
Picture capture(HWND window, int width, int height);
// Puts the real cursor at a screen point and waits until Wine reports it there.
void moveCursor(POINT point);
// Ctrl and Shift held or not in this thread's key state, which GetKeyState reads.
void holdKeys(bool control, bool shift);

// expectedPanel with the bitmap resources of the plug-in.
Picture expectedPanel(HMODULE module, std::vector<int> hues, const int frames[7], const int qSels[7],
                      int halves = 2);

class EditorHost {
 public:
  // The host window's place and size on the screen.
  explicit EditorHost(PluginLibrary& library, RECT frame = {100, 100, 740, 300});
  ~EditorHost();
  bool open();  // effEditOpen into the host window; finds the editor's child window
  void close();
  AEffect* effect = nullptr;
  HWND hostWindow = nullptr;
  HWND editorWindow = nullptr;
  Picture shot();  // the editor's whole client area
  // Client coordinates of the editor to screen coordinates.
  POINT screen(int x, int y);
  // Mouse messages at client points of the editor, as a user's hand gives them.
  void leftDown(int x, int y);
  void rightDown(int x, int y);
  // Moves the real cursor to a client point and tells the window, as a drag does.
  void dragTo(int x, int y);

 private:
  PluginLibrary& library;
};
