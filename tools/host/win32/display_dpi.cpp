// Display DPI for hosts under Wine and Windows; see display_dpi.h.
#include "display_dpi.h"

#include <cstdlib>

namespace {

const char kDesktopKey[] = "Control Panel\\Desktop";
const char kDpiValue[] = "LogPixels";

template <typename Function>
Function user32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

// The prefix's setting as it was, to be put back exactly (or removed).
struct StoredDpi {
  bool present = false;
  DWORD value = 0;
};

StoredDpi readStoredDpi() {
  StoredDpi stored;
  DWORD size = sizeof stored.value;
  stored.present = RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, kDpiValue, RRF_RT_REG_DWORD, nullptr, &stored.value,
                                &size) == ERROR_SUCCESS;
  return stored;
}

void writeStoredDpi(const StoredDpi& stored) {
  HKEY key;
  if (RegCreateKeyA(HKEY_CURRENT_USER, kDesktopKey, &key) != ERROR_SUCCESS) return;
  if (stored.present)
    RegSetValueExA(key, kDpiValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored.value), sizeof stored.value);
  else
    RegDeleteValueA(key, kDpiValue);
  RegCloseKey(key);
}

}  // namespace

// Checked by reading the awareness back: Wine answers the thread's previous
// context, null when it had none of its own, where Windows answers null only
// on failure. Wine 8 lacks per-monitor v2 (it refuses it as an invalid
// parameter) but has v1, which tells windows their DPI the same way.
bool makeThreadDpiAware(bool aware) {
  using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using AwarenessOf = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  auto setContext = user32Function<SetContext>("SetThreadDpiAwarenessContext");
  auto getContext = user32Function<GetContext>("GetThreadDpiAwarenessContext");
  auto awarenessOf = user32Function<AwarenessOf>("GetAwarenessFromDpiAwarenessContext");
  if (!setContext || !getContext || !awarenessOf) return false;
  SetLastError(ERROR_SUCCESS);  // a null answer alone does not say it failed
  if (!aware)
    setContext(DPI_AWARENESS_CONTEXT_UNAWARE);
  else if (!setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) && GetLastError() == ERROR_INVALID_PARAMETER)
    setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  return awarenessOf(getContext()) == (aware ? DPI_AWARENESS_PER_MONITOR_AWARE : DPI_AWARENESS_UNAWARE);
}

unsigned threadDpi() {
  auto dpiForSystem = user32Function<UINT(WINAPI*)()>("GetDpiForSystem");
  return dpiForSystem ? dpiForSystem() : 96;
}

unsigned windowDpi(HWND window) {
  auto dpiForWindow = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  return dpiForWindow ? dpiForWindow(window) : 96;
}

bool runningUnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

bool runAgainAtDpi(unsigned dpi, const char* childMark, DWORD& exitCode) {
  StoredDpi before = readStoredDpi();
  writeStoredDpi(StoredDpi{true, dpi});
  SetEnvironmentVariableA(childMark, "1");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // The child shares this console and its output handles. A loaded Wine has
  // been seen to fail a start now and then; the child never ran, so again.
  char* commandLine = GetCommandLineA();
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 3 && !started; attempt++) {
    if (attempt) Sleep(250);
    started = CreateProcessA(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
  }
  const DWORD startError = started ? ERROR_SUCCESS : GetLastError();
  if (started) {
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  SetEnvironmentVariableA(childMark, nullptr);
  writeStoredDpi(before);  // the other programs of the session run at the prefix's own DPI
  SetLastError(startError);
  return started;
}
