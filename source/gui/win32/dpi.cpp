// Display DPI through user32's DPI functions, found at run time.
#include "dpi.h"

namespace {

// Looks up a user32 export by name, cast to the caller's pointer type; null when the export is
// missing, so each caller checks it before calling.
template <typename Function>
Function user32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");  // loaded: the editor's windows need it
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

// False when either lookup fails, so systems without these exports count as unaware and get 96.
bool threadIsDpiAware() {
  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using AwarenessOf = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const auto getContext = user32Function<GetContext>("GetThreadDpiAwarenessContext");
  const auto awarenessOf = user32Function<AwarenessOf>("GetAwarenessFromDpiAwarenessContext");
  if (!getContext || !awarenessOf) return false;
  DPI_AWARENESS awareness = awarenessOf(getContext());
  return awareness != DPI_AWARENESS_INVALID && awareness != DPI_AWARENESS_UNAWARE;
}

// A DPI function's 0 result is replaced by 96, e.g. orBase(0) is 96 and orBase(144) stays 144.
unsigned orBase(unsigned dpi) { return dpi ? dpi : kBaseDpi; }

}  // namespace

unsigned dpiOfWindow(HWND window) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  const auto dpiForWindow = user32Function<DpiForWindow>("GetDpiForWindow");
  if (!dpiForWindow || !threadIsDpiAware()) return kBaseDpi;
  return orBase(dpiForWindow(window));  // 0: not a window
}

unsigned dpiOfThread() {
  using DpiForSystem = UINT(WINAPI*)();
  const auto dpiForSystem = user32Function<DpiForSystem>("GetDpiForSystem");
  // Unlike dpiOfWindow, this needs no window: it reports the DPI to create windows at.
  if (!dpiForSystem || !threadIsDpiAware()) return kBaseDpi;
  return orBase(dpiForSystem());
}
