// An instance of the plug-in and the host window its editor opens in, as a
// host keeps them, on either system.
#pragma once

#include "host_window.h"
#include "test_host.h"

// The host's user-interface thread for a while: the system's events, and
// effEditIdle every 10 ms as hosts send it while an editor is open.
void idleEditor(AEffect* effect, int milliseconds);

class EditorFrame {
 public:
  explicit EditorFrame(PluginLibrary& library);
  // The editor closed, then the instance, then the window.
  ~EditorFrame();
  EditorFrame(const EditorFrame&) = delete;
  EditorFrame& operator=(const EditorFrame&) = delete;

  // effEditOpen into the window; true when the editor's window is inside it.
  bool open();
  AEffect* effect = nullptr;
  HostWindow window{100, 100, 640, 200};
};
