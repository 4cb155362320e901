// The host's system seam on Windows; see system.h.
#include "system.h"

#include <windows.h>

const char kLibraryExtension[] = ".dll";
const char kEntryName[] = "main";

// LoadLibrary's own search: the program's folder, the system's, then the current one.
Library openLibrary(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) error = "cannot load " + path;
  return module;
}

void* libraryEntry(Library library) {
  // FARPROC has no arguments: the caller casts through void* to the real signature.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), kEntryName));
}

void closeLibrary(Library library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string libraryMachine(Library library) {
  const auto* base = static_cast<const BYTE*>(library);  // a module's handle is its address
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* pe = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  switch (pe->FileHeader.Machine) {
    case IMAGE_FILE_MACHINE_I386:
      return "i386";
    case IMAGE_FILE_MACHINE_AMD64:
      return "x86-64";
    default:
      return "unknown";
  }
}

bool replaceFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removeFile(const std::string& path) { DeleteFileA(path.c_str()); }
