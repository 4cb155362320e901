#include "../dsp/rate_warning.h"

#include <windows.h>

namespace {

const char kTitle[] = "R4-M Warning";
constexpr UINT kStyle = MB_OK | MB_ICONEXCLAMATION;  // 0x30

HMODULE libraryOf(const void* address, DWORD flags) {
  HMODULE library = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, static_cast<LPCSTR>(address), &library);
  return library;
}

// Holds the library by the reference show() took for it until the box is
// closed. The text is a constant of that library.
DWORD WINAPI warnOnItsOwnThread(void* text) {
  showUnsupportedRateWarning(static_cast<const char*>(text));
  FreeLibraryAndExitThread(libraryOf(text, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT), 0);
}

}  // namespace

RateWarning::~RateWarning() {
  if (boxThread) CloseHandle(boxThread);  // the box stays up; its thread ends by itself
}

void RateWarning::show(const char* text) {
  if (boxThread) {
    if (WaitForSingleObject(boxThread, 0) == WAIT_TIMEOUT) return;  // the user has not closed the last one
    CloseHandle(boxThread);
    boxThread = nullptr;
  }
  if (HMODULE library = libraryOf(text, 0)) {  // a reference of the box's own
    boxThread = CreateThread(nullptr, 0, warnOnItsOwnThread, const_cast<char*>(text), 0, nullptr);
    if (boxThread) return;
    FreeLibrary(library);
  }
  showUnsupportedRateWarning(text);  // no thread to spare: the user is still warned, as before
}

void showUnsupportedRateWarning(const char* text) { MessageBoxA(nullptr, text, kTitle, kStyle); }

bool acceptDefaultRate() {
  return MessageBoxA(nullptr, "Impossible to get host sample rate. Set it to 44.1kHz?", kTitle, kStyle) == IDOK;
}
