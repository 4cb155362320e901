// The host's system seam on Linux; see system.h.
#include "system.h"

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <cstdio>

const char kLibraryExtension[] = ".so";
const char kEntryName[] = "VSTPluginMain";

namespace {

std::string besideThisProgram(const std::string& file) {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = length > 0 ? std::string(self, size_t(length)) : std::string();
  return path.substr(0, path.rfind('/') + 1) + file;
}

// dlopen takes a name without a slash for a system library; a user means a
// file, found as Windows finds a DLL: beside the program, else here.
std::string located(const std::string& path) {
  if (path.find('/') != std::string::npos) return path;
  const std::string beside = besideThisProgram(path);
  return access(beside.c_str(), F_OK) == 0 ? beside : "./" + path;
}

}  // namespace

Library openLibrary(const std::string& path, std::string& error) {
  Library library = dlopen(located(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = "cannot load " + path + " (" + dlerror() + ")";
  return library;
}

void* libraryEntry(Library library) { return dlsym(library, kEntryName); }

void closeLibrary(Library library) { dlclose(library); }

std::string libraryMachine(Library library) {
  Dl_info where{};
  void* entry = libraryEntry(library);
  if (!entry || !dladdr(entry, &where) || !where.dli_fbase) return "unknown";
  const auto* header = static_cast<const Elf64_Ehdr*>(where.dli_fbase);  // e_machine sits alike in both classes
  switch (header->e_machine) {
    case EM_386:
      return "i386";
    case EM_X86_64:
      return "x86-64";
    default:
      return "unknown";
  }
}

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

void removeFile(const std::string& path) { std::remove(path.c_str()); }
