// A host's top-level window with the real editor inside, on X11: the plug-in
// loaded as a sequencer loads it, effEditOpen given the window's id, the
// editor's pixels read back from the screen, and real input through XTEST
// (X11Probe), as a user's hand gives it. The expected pictures come from the
// committed BMP files.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <vector>

#include "expected_panel.h"
#include "test_host.h"
#include "x11_probe.h"

// Calls `done` until it answers true or the time is up; its last answer.
bool eventually(const std::function<bool()>& done, int milliseconds = 3000);

// Bitmap `id` (with its scale's offset) from resources/, recoloured with each hue in turn.
Picture bmpPicture(int id, const std::vector<int>& hues = {});
Picture pictureOf(const Capture& capture);
// The panel the effect's parameters call for, at a scale.
Picture expectedPanelOf(AEffect* effect, const std::vector<int>& hues, int halves);

// Keys, by their X keysyms.
constexpr uint32_t kControlKey = 0xFFE3, kShiftKey = 0xFFE1;
constexpr uint8_t kLeftButton = 1, kRightButton = 3;

struct HostFrame {
  int x, y, width, height;  // on the screen
};

class X11EditorHost {
 public:
  // The host's window has the screen's own visual, or at `depth` 32 a 32-bit TrueColor one (with alpha).
  X11EditorHost(PluginLibrary& library, X11Probe& probe, HostFrame frame = {100, 100, 640, 200}, int depth = 24);
  ~X11EditorHost();  // closes the editor and the effect, and destroys the host's window
  X11EditorHost(const X11EditorHost&) = delete;
  X11EditorHost& operator=(const X11EditorHost&) = delete;

  // effEditOpen into the host window; finds the editor's child window and waits until it is mapped.
  bool open();
  void close();
  // The host destroys its window, or makes a new one (for the same effect).
  void destroyWindow();
  void makeWindow();
  // The child windows of the host's window now.
  std::vector<xcb_window_t> children() const;
  // The editor's size on the screen; 0 by 0 when it has none.
  int width() const;
  int height() const;

  // The editor's pixels once they are `expected`, or as they are after a few seconds.
  Picture shotWhen(const Picture& expected);

  // Editor points on the screen.
  int screenX(int x) const { return frame.x + x; }
  int screenY(int y) const { return frame.y + y; }
  // Real input at editor points.
  void moveTo(int x, int y);
  void press(int x, int y, uint8_t button = kLeftButton);
  void release(uint8_t button = kLeftButton);
  void click(int x, int y, uint8_t button = kLeftButton);
  void rightClick(int x, int y, bool control, bool shift);

  AEffect* effect = nullptr;
  xcb_window_t hostWindow = XCB_NONE;
  xcb_window_t editorWindow = XCB_NONE;
  const HostFrame frame;

 private:
  X11Probe& probe;
  const int depth;
  xcb_colormap_t colours = XCB_NONE;  // the 32-bit windows' own
};
