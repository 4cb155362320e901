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

// Whether the library is in this process now (loaded and not yet freed).
inline bool libraryLoaded(const char* file) { return GetModuleHandleA(file) != nullptr; }
// Freed with its last reference: the warning box's thread holds one while its box is up.
constexpr bool kLibraryStaysLoaded = false;
