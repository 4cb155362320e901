// How a test program on Linux finds and loads a plug-in library: from the
// program's own folder, as on Windows, by its entry VSTPluginMain.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <string>

using LibraryHandle = void*;
constexpr char kR4mFile[] = "R4-M.so", kAllRatesFile[] = "R4-M-AllRates.so";

inline std::string besideThisProgram(const char* file) {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = length > 0 ? std::string(self, size_t(length)) : std::string();
  return folder.substr(0, folder.rfind('/') + 1) + file;
}

inline LibraryHandle openLibrary(const char* file) {
  return dlopen(besideThisProgram(file).c_str(), RTLD_NOW | RTLD_LOCAL);
}
inline void* entryOf(LibraryHandle library) { return dlsym(library, "VSTPluginMain"); }
inline void closeLibrary(LibraryHandle library) { dlclose(library); }

// Whether the library is in this process now: RTLD_NOLOAD finds it without loading it.
inline bool libraryLoaded(const char* file) {
  LibraryHandle library = dlopen(besideThisProgram(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}
// Linked with -z nodelete: a warning window's thread may outlive every
// instance, so the library stays mapped until the process ends.
constexpr bool kLibraryStaysLoaded = true;
