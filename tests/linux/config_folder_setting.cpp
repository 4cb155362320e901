/*
 * Gives a test a temporary configuration folder through XDG_CONFIG_HOME and reads or writes the
 * colour line in its Morlin/R4-M.conf directly, without the editor's code. The constructor makes
 * the folder and sets the variable, the destructor restores the variable before removing the
 * folder, and the two colour methods work on the file in between.
 */
#include "config_folder_setting.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
const char kColourPrefix[] = "UI Color=";
}

ScopedConfigFolder::ScopedConfigFolder() {
  std::string pattern = (fs::temp_directory_path() / "r4m-x11-XXXXXX").string();
  // If mkdtemp fails, folder stays empty, the variable is left as it was and the destructor
  // removes nothing.
  if (!mkdtemp(&pattern[0])) return;
  folder = pattern;
  variable.emplace("XDG_CONFIG_HOME", folder.c_str());
}

ScopedConfigFolder::~ScopedConfigFolder() {
  variable.reset();
  std::error_code ignored;
  if (!folder.empty()) fs::remove_all(folder, ignored);
}

std::optional<int> ScopedConfigFolder::storedColour() const {
  std::ifstream file(folder / "Morlin" / "R4-M.conf");
  for (std::string line; std::getline(file, line);)
    if (line.compare(0, sizeof kColourPrefix - 1, kColourPrefix) == 0)
      return std::atoi(line.c_str() + sizeof kColourPrefix - 1);
  return std::nullopt;
}

void ScopedConfigFolder::storeColour(int value) {
  fs::create_directories(folder / "Morlin");
  std::ofstream(folder / "Morlin" / "R4-M.conf") << kColourPrefix << value << "\n";
}
