// The editor's window on Windows: a popup window of ours, its DPI, and its
// pixels copied from the screen with GDI.
#include "editor_window.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "display_dpi.h"
#include "picture.h"

namespace {

void pump(DWORD milliseconds) {
  DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(1);
  } while (GetTickCount() - start < milliseconds);
}

class Win32EditorWindow : public EditorWindow {
 public:
  explicit Win32EditorWindow(HWND frame) : frame(frame) {}
  ~Win32EditorWindow() override { DestroyWindow(frame); }
  void* handle() override { return frame; }
  unsigned dpi() override { return windowDpi(frame); }
  void resize(int width, int height) override {
    SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  }
  bool capture(Plugin&, int width, int height, std::vector<uint8_t>& rows) override;

 private:
  HWND frame;
};

bool Win32EditorWindow::capture(Plugin&, int width, int height, std::vector<uint8_t>& rows) {
  pump(150);  // the first paint and a few timer ticks
  HDC source = GetDC(frame);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(source, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section) {
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    rows.assign(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + bmpRowBytes(width) * size_t(height));
    SelectObject(memory, previous);
    DeleteObject(section);
  }
  DeleteDC(memory);
  ReleaseDC(frame, source);
  return section != nullptr;
}

const char kDpiRun[] = "R4M_HOST_DPI_RUN";  // set in the run made at the asked DPI

// Makes this thread DPI-aware at `dpi`; under Wine by running again. True to
// take the shot in this run; false with the exit code to end with (a child's,
// whatever it is: a crashed child's code is no reason to shoot here instead).
bool shootsHere(unsigned dpi, int& exitCode) {
  exitCode = 1;
  if (!makeThreadDpiAware()) {
    std::fprintf(stderr, "r4m-host: this Windows has no per-monitor DPI awareness (Windows 10 1607 or later)\n");
    return false;
  }
  if (threadDpi() == dpi) return true;
  if (runningUnderWine() && !std::getenv(kDpiRun)) {
    DWORD childCode = 0;
    if (runAgainAtDpi(dpi, kDpiRun, childCode))
      exitCode = int(childCode);
    else
      std::fprintf(stderr, "r4m-host: cannot run again at %u dpi (Windows error %lu)\n", dpi, GetLastError());
    return false;
  }
  std::fprintf(stderr, "r4m-host: the display is at %u dpi, not %u: Windows gives a window the DPI of its screen\n",
               threadDpi(), dpi);
  return false;
}

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::make(int width, int height, std::string& error) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "R4MHostEditorFrame";
  RegisterClassA(&windowClass);
  HWND frame = CreateWindowExA(0, windowClass.lpszClassName, "R4-M", WS_POPUP | WS_VISIBLE, 50, 50, width, height,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!frame) {
    error = "cannot make a window for the editor";
    return nullptr;
  }
  return std::make_unique<Win32EditorWindow>(frame);
}

int atDisplayDpi(unsigned dpi, const std::function<int()>& shot) {
  int exitCode = 0;
  return dpi && !shootsHere(dpi, exitCode) ? exitCode : shot();
}
