// A configuration folder of the test's own for a scope ($XDG_CONFIG_HOME),
// with the colour file the editor keeps there: <folder>/Morlin/R4-M.conf,
// a line "UI Color=<value>". Removed afterwards.
#pragma once

#include <filesystem>
#include <optional>

#include "scoped_variable.h"

class ScopedConfigFolder {
 public:
  ScopedConfigFolder();
  ~ScopedConfigFolder();
  ScopedConfigFolder(const ScopedConfigFolder&) = delete;
  ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

  // The value of "UI Color" in the file; none without the file or the line.
  std::optional<int> storedColour() const;
  void storeColour(int value);

 private:
  std::filesystem::path folder;
  std::optional<ScopedVariable> variable;
};
