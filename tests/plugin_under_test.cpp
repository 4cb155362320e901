#include "plugin_under_test.h"

#include <cstdlib>
#include <cstring>

const PluginUnderTest kR4m = {"R4-M.dll", "Morlin R4-M", 0x1736FB73, "This plug-in only supports 44.1kHz and 96kHz.\t",
                              false, 2};
const PluginUnderTest kR4mAllRates = {
    "R4-M-AllRates.dll", "Morlin R4-M All Rates", 0x52344D41,
    "This plug-in only supports 44.1kHz, 48kHz, 88.2kHz, 96kHz, 176.4kHz and 192kHz.\t", true, 6};

const PluginUnderTest& pluginUnderTest() {
  const char* named = std::getenv("R4M_PLUGIN");
  return named && std::strcmp(named, kR4mAllRates.file) == 0 ? kR4mAllRates : kR4m;
}
