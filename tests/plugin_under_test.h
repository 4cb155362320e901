// Which plug-in a test program tests: R4-M, or the one that R4M_PLUGIN names
// by its file, and what each must answer. The same programs run on both.
#pragma once

#include <cstdint>

#include "aeffect.h"

struct PluginUnderTest {
  const char* file;
  const char* name;  // effect and product name
  VstInt32 uniqueId;
  const char* unsupportedRateText;
  bool allRates;
  int rateSets;  // it filters at the rates of table sets 0 to rateSets - 1
};

extern const PluginUnderTest kR4m, kR4mAllRates;

// From R4M_PLUGIN (the file: "R4-M-AllRates.dll" or ".so" names All Rates); R4-M otherwise.
const PluginUnderTest& pluginUnderTest();
