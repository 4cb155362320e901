/*
 * Defines the two plug-ins a test program may target and picks one by comparing R4M_PLUGIN with
 * the All Rates file name; any other value selects R4-M.
 */
#include "plugin_under_test.h"

#include <cstdlib>
#include <cstring>

#include "plugin_file.h"

// Constants, so that other programs' static objects may read them.
const PluginUnderTest kR4m = {kR4mFile, "Morlin R4-M", 0x1736FB73,
                              "This plug-in only supports 44.1kHz and 96kHz.\t", false, 2};
const PluginUnderTest kR4mAllRates = {
    kAllRatesFile, "Morlin R4-M All Rates", 0x52344D41,
    "This plug-in only supports 44.1kHz, 48kHz, 88.2kHz, 96kHz, 176.4kHz and 192kHz.\t", true, 6};

const PluginUnderTest& pluginUnderTest() {
  const char* named = std::getenv("R4M_PLUGIN");
  // A null result from getenv skips strcmp, so an unset variable also gives R4-M.
  return named && std::strcmp(named, kR4mAllRates.file) == 0 ? kR4mAllRates : kR4m;
}
