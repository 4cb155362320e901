// The host's calls, and what the editor asks of its windows.
#include "x11_face.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <system_error>

#include "xcb_reply.h"
#include "xft_dpi.h"

GuiFace* makeGuiFace(Gui& gui) { return new (std::nothrow) X11Face(gui); }

X11Face::X11Face(Gui& gui) : gui(gui) {}

X11Face::~X11Face() {
  stopping = true;
  wake();
  joinEvents();
  if (display) endSession();  // connected, but no thread was started
}

// A thread that has ended is joined at once: it only returns.
void X11Face::beginHostCall() {
  lock.lock();
  if (hostCalls++ == 0 && eventsEnded) joinEvents();
}

// A host that closes the editor from inside a call the thread made to it
// (automation) is on the thread itself: that one ends on its own.
void X11Face::endHostCall() {
  bool stop = false;
  if (--hostCalls == 0 && display) {
    if (anythingShown())
      wake();  // the thread looks again at what there is to wait for
    else if (events.joinable() && !eventsEnded && events.get_id() != std::this_thread::get_id())
      stopping = stop = true;
    else if (!events.joinable())
      endSession();  // connected for the DPI, but no window was made
  }
  lock.unlock();
  if (!stop) return;
  wake();
  joinEvents();
}

bool X11Face::connected() {
  if (!display) display = X11Display::connect();
  return display != nullptr;
}

bool X11Face::anythingShown() const { return editor.shown() || popup.shown() || dialog.shown(); }

void X11Face::wake() {
  if (wakeDescriptor < 0) return;
  const uint64_t once = 1;
  // Fails only when the count is already at its highest: the thread wakes all the same.
  [[maybe_unused]] const ssize_t written = write(wakeDescriptor, &once, sizeof once);
}

void X11Face::joinEvents() {
  if (events.joinable()) events.join();
  if (wakeDescriptor >= 0) close(wakeDescriptor);
  wakeDescriptor = -1;
  stopping = false;
  eventsEnded = false;
}

unsigned X11Face::dpiNow() { return xftDpiOfDisplay(); }

unsigned X11Face::dpiOf(void*) { return connected() ? xftDpi(display->connection()) : kBaseDpi; }

// The X window id comes as the pointer's value.
bool X11Face::openWindow(void* parent, int32_t width, int32_t height) {
  if (!connected()) return false;
  editor.close();
  if (!editor.open(*display, xcb_window_t(reinterpret_cast<uintptr_t>(parent)), width, height)) return false;
  if (events.joinable()) return true;
  wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  try {
    if (wakeDescriptor >= 0) events = std::thread(&X11Face::run, this);
  } catch (const std::system_error&) {  // no thread to be had: no editor either
  }
  if (events.joinable()) return true;
  joinEvents();  // none to join: closes the descriptor
  editor.close();
  return false;
}

void X11Face::closeWindow() { editor.close(); }

void X11Face::releaseMouse() { editor.releaseMouse(); }

void X11Face::resizeWindow(int32_t width, int32_t height) { editor.resize(width, height); }

void X11Face::show(const Region& area) { editor.show(gui.picture(), area); }

// Every pixel the colour changes lies in the frame round the inner panel.
void X11Face::repaintFrame() {
  gui.paint();
  const Geometry& size = gui.size();
  const Region bands[] = {{0, 0, size.width - 1, size.innerTop - 1},
                          {0, size.innerBottom, size.width - 1, size.height - 1},
                          {0, size.innerTop, size.innerLeft - 1, size.innerBottom - 1},
                          {size.innerRight, size.innerTop, size.width - 1, size.innerBottom - 1}};
  for (const Region& band : bands) editor.show(gui.picture(), band);
}

void X11Face::repaintAll() {
  gui.paint();
  const Geometry& size = gui.size();
  editor.show(gui.picture(), {0, 0, size.width - 1, size.height - 1});
}

void X11Face::setHandCursor(bool hand) { editor.setHandCursor(hand); }

bool X11Face::pointerOnScreen(int32_t& x, int32_t& y) {
  if (!display) return false;
  xcb_connection_t* link = display->connection();
  XcbReply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(link, xcb_query_pointer(link, display->defaultScreen().root), nullptr));
  if (!pointer) return false;
  x = pointer->root_x;
  y = pointer->root_y;
  return true;
}

void X11Face::showPopup(int32_t x, int32_t y, int32_t width, int32_t height, const Image& picture, int milliseconds) {
  if (display) popup.show(*display, x, y, width, height, picture, milliseconds);
}

void X11Face::closePopup() { popup.close(); }

bool X11Face::dialogShown() { return dialog.shown(); }

void X11Face::openDialog(const Image& picture, int32_t lowest, int32_t highest, int32_t hue) {
  if (display) dialog.open(*display, picture, lowest, highest, hue, gui.size().halves);
}

void X11Face::closeDialog() { dialog.close(); }
