// Runs r4m-host from the test program's folder, as a user would, and collects
// what it printed and how it ended; one file per system (win32/, linux/).
#pragma once

#include <string>
#include <vector>

struct HostRun {
  bool finished;  // false: never started, or still running after the timeout, then stopped
  unsigned long exitCode;
  std::string output;  // stdout and stderr together; why, when it never started
};

HostRun runHost(const std::vector<std::string>& args, unsigned long timeoutMs = 60000);

// The environment the host inherits from this program: a variable's value
// (false when unset), and setting it (null: unsetting it).
bool hostEnvironment(const char* name, std::string& value);
void setHostEnvironment(const char* name, const char* value);

// The display's DPI setting as the host changes it for `editor --dpi` and
// must put back, as text to compare ("none" when unset): LogPixels under
// Wine, the root window's whole RESOURCE_MANAGER property on X11.
std::string storedDisplayDpi();
