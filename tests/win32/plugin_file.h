// How a test program on Windows finds and loads a plug-in library.
#pragma once

#include <windows.h>

using LibraryHandle = HMODULE;
constexpr char kR4mFile[] = "R4-M.dll", kAllRatesFile[] = "R4-M-AllRates.dll";

inline LibraryHandle openLibrary(const char* file) { return LoadLibraryA(file); }
// FARPROC has no arguments: the caller casts through void* to the real signature.
inline void* entryOf(LibraryHandle library) {
  return reinterpret_cast<void*>(GetProcAddress(library, "main"));
}
inline void closeLibrary(LibraryHandle library) { FreeLibrary(library); }
