#include "config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kLargestEntry = size_t(1) << 20;  // bytes of a password database entry

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;  // a relative one would put settings wherever the host runs
  std::vector<char> buffer;
  for (size_t size = 1024; size <= kLargestEntry; size *= 2) {  // a directory service's entry may be long
    buffer.resize(size);
    passwd entry, *found = nullptr;
    int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE) continue;
    if (error || !found || !found->pw_dir) return {};
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::string userConfigFolder() {
  const char* configured = std::getenv("XDG_CONFIG_HOME");
  if (configured && configured[0] == '/') return configured;  // a relative one is to be ignored
  std::string home = homeFolder();
  return home.empty() ? home : home + "/.config";
}
