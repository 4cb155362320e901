#pragma once

#include <string>
#include <vector>

int runInfo(const std::string& path);
// dpi 0: the window as the system makes it; 96, 144 or 192: a per-monitor
// DPI-aware window at that DPI (under Wine, by running again at that setting).
int runEditorShot(const std::string& pluginPath, const std::string& outPath, int program, unsigned dpi);
int runRender(const std::vector<std::string>& args);
int runResponse(const std::vector<std::string>& args);
int runSignal(const std::vector<std::string>& args);

// Prints "r4m-host: message" to stderr and answers the exit code.
int fail(const std::string& message, int code);
