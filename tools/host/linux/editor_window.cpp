// The editor's window on Linux: a top-level X11 window of ours, the DPI from
// Xft.dpi as the editor reads it, and its pixels read back with XGetImage.
#include "editor_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "commands.h"
#include "desktop_dpi.h"
#include "gui/x11/xft_dpi.h"
#include "picture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string noDisplay() {
  const char* name = std::getenv("DISPLAY");
  return name ? std::string("cannot open the X display ") + name : "no X display: DISPLAY is not set";
}

// Xlib's own handler ends the program; a window that cannot be read (not
// fully on the screen) is an answer here, not a fault.
int noteError(Display*, XErrorEvent*) { return 0; }

// The window keeps the editor's size: a window manager offers no resizing.
void holdSize(Display* display, Window frame, int width, int height) {
  XSizeHints hints{};
  hints.flags = USPosition | PMinSize | PMaxSize;
  hints.x = hints.y = 50;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  XSetWMNormalHints(display, frame, &hints);
}

// An 8-bit colour channel's place in a pixel, from its mask; -1 for another width.
int shiftOf(unsigned long mask) {
  for (int shift = 0; shift < 32; shift++)
    if (mask == 0xFFul << shift) return shift;
  return -1;
}

class X11EditorWindow : public EditorWindow {
 public:
  X11EditorWindow(Display* display, Window frame) : display(display), frame(frame) {}
  ~X11EditorWindow() override {
    XDestroyWindow(display, frame);
    XCloseDisplay(display);
  }
  void* handle() override { return reinterpret_cast<void*>(frame); }  // the X window id, as Linux hosts pass it
  unsigned dpi() override { return xftDpiOfDisplay(); }               // as the editor reads it
  void resize(int width, int height) override {
    holdSize(display, frame, width, height);
    XResizeWindow(display, frame, unsigned(width), unsigned(height));
    XSync(display, False);
  }
  bool capture(Plugin& plugin, int width, int height, std::vector<uint8_t>& rows) override;

 private:
  bool readPixels(int width, int height, std::vector<uint8_t>& rows);
  Display* display;
  Window frame;
};

bool X11EditorWindow::readPixels(int width, int height, std::vector<uint8_t>& rows) {
  XImage* image = XGetImage(display, frame, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return false;
  const int red = shiftOf(image->red_mask), green = shiftOf(image->green_mask), blue = shiftOf(image->blue_mask);
  const bool eightBits = red >= 0 && green >= 0 && blue >= 0;
  if (eightBits) {
    const size_t rowBytes = bmpRowBytes(width);
    rows.assign(rowBytes * size_t(height), 0);
    for (int y = 0; y < height; y++) {
      uint8_t* out = &rows[size_t(height - 1 - y) * rowBytes];  // bottom up
      for (int x = 0; x < width; x++, out += 3) {
        const unsigned long pixel = XGetPixel(image, x, y);
        out[0] = uint8_t(pixel >> blue);
        out[1] = uint8_t(pixel >> green);
        out[2] = uint8_t(pixel >> red);
      }
    }
  }
  XDestroyImage(image);
  return eightBits;
}

// The editor paints from its own thread when its window is exposed: the
// picture is taken once two reads 50 ms apart agree and show more than one
// colour, after at least the 150 ms the Windows host waits, and at most 5 s.
bool X11EditorWindow::capture(Plugin& plugin, int width, int height, std::vector<uint8_t>& rows) {
  const Clock::time_point start = Clock::now();
  Clock::time_point nextRead = start + milliseconds(150);
  std::vector<uint8_t> previous;
  bool read = false;
  while (Clock::now() - start < std::chrono::seconds(5)) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);  // ours are only the structure notices (map, resize)
    }
    plugin.dispatch(effEditIdle);  // as Linux hosts do; the editor must not need it
    std::this_thread::sleep_for(milliseconds(10));
    if (Clock::now() < nextRead) continue;
    nextRead = Clock::now() + milliseconds(50);
    std::vector<uint8_t> now;
    if (!readPixels(width, height, now)) continue;
    read = true;
    if (now == previous && !isFlatPicture(now, width, height, bmpRowBytes(width))) break;
    previous.swap(now);
  }
  rows.swap(previous);
  return read;
}

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::make(int width, int height, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = noDisplay();
    return nullptr;
  }
  XSetErrorHandler(noteError);
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = StructureNotifyMask;
  Window frame = XCreateWindow(display, RootWindow(display, screen), 50, 50, unsigned(width), unsigned(height), 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XStoreName(display, frame, "R4-M");
  holdSize(display, frame, width, height);
  XMapWindow(display, frame);
  XEvent event;
  do XWindowEvent(display, frame, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  return std::make_unique<X11EditorWindow>(display, frame);
}

int atDisplayDpi(unsigned dpi, const std::function<int()>& shot) {
  if (!dpi) return shot();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return fail(noDisplay(), 1);
  std::string before;
  const bool had = readResources(display, before);
  const std::string set = withXftDpi(had ? before : "", dpi);
  writeResources(display, &set);
  const int code = shot();
  writeResources(display, had ? &before : nullptr);  // the other programs of the desktop see its own DPI again
  XCloseDisplay(display);
  return code;
}
