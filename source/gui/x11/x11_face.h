// The editor's face on X11: a child window of the host's window, a status
// popup and the colour dialog, all on one XCB connection of its own, whose
// events and 5 ms ticks an event thread of its own handles, so that hosts
// that never call effEditIdle get a working editor too.
//
// Threads and lifetime. The connection and the thread start when the editor
// opens, and end when nothing is shown any more: at the end of the host call
// that closed the last window, or on the thread itself when the dialog or the
// popup was the last to go, or the display went away. One lock keeps the
// host's calls (open, close) and the thread's handlers apart: each holds it
// throughout. A running thread is only ever joined without the lock, so that
// it can never be waiting for it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "../gui.h"
#include "editor_window.h"
#include "hue_dialog.h"
#include "status_popup.h"
#include "x11_display.h"

class X11Face : public GuiFace {
 public:
  explicit X11Face(Gui& gui);
  ~X11Face() override;  // ends the thread; closing the connection takes every window with it

  void beginHostCall() override;
  void endHostCall() override;
  unsigned dpiNow() override;
  unsigned dpiOf(void* parent) override;
  bool openWindow(void* parent, int32_t width, int32_t height) override;
  void closeWindow() override;
  void releaseMouse() override;
  void resizeWindow(int32_t width, int32_t height) override;
  void show(const Region& area) override;
  void repaintFrame() override;
  void repaintAll() override;
  void setHandCursor(bool hand) override;
  bool pointerOnScreen(int32_t& x, int32_t& y) override;
  void showPopup(int32_t x, int32_t y, int32_t width, int32_t height, const Image& picture, int milliseconds) override;
  void closePopup() override;
  bool dialogShown() override;
  void openDialog(const Image& picture, int32_t lowest, int32_t highest, int32_t hue) override;
  void closeDialog() override;

 private:
  // The session: the connection, and the event thread while anything is shown.
  bool connected();
  bool anythingShown() const;
  void wake();
  void joinEvents();  // without the lock, unless the thread has ended
  void run();         // the event thread
  void handleQueued();
  void handle(const xcb_generic_event_t& event);
  void endSession();  // by the thread, or with none running: the windows go with the connection

  Gui& gui;
  std::recursive_mutex lock;  // recursive: a host may open or close again from inside a callback
  int hostCalls = 0;          // the host's calls under way, nested
  std::unique_ptr<X11Display> display;
  std::thread events;
  int wakeDescriptor = -1;  // an eventfd that interrupts the thread's wait
  std::atomic<bool> stopping{false};
  bool eventsEnded = false;  // the thread has returned, or is about to, and waits to be joined
  EditorWindow editor;
  StatusPopup popup;
  HueDialog dialog;
};
