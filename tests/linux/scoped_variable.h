// An environment variable set (or unset, for null) until the end of a scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name(name) {
    if (const char* before = std::getenv(name)) previous = before;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};
