// Each DLL's version resource, which Windows Explorer and some hosts show.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "plugin_under_test.h"
#include "test_host.h"

namespace {

// A string of the DLL's version resource, US English in UTF-16.
std::string versionString(const char* file, const char* name) {
  DWORD handle = 0, size = GetFileVersionInfoSizeA(file, &handle);
  if (size == 0) return "(no version resource)";
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file, 0, size, data.data())) return "(unreadable)";
  void* value = nullptr;
  UINT length = 0;
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(data.data(), path.c_str(), &value, &length) || length == 0) return "(none)";
  return static_cast<const char*>(value);
}

TEST(Editions, EachCarriesItsVersionResource) {
  for (const PluginUnderTest* plugin : {&kR4m, &kR4mAllRates}) {
    SCOPED_TRACE(plugin->file);
    PluginLibrary library(plugin->file);  // loaded, as a host has it when it reads the resource
    ASSERT_NE(library.main, nullptr);
    EXPECT_EQ(versionString(plugin->file, "ProductName"), plugin->name);
    EXPECT_EQ(versionString(plugin->file, "CompanyName"), "Morlin");
    EXPECT_EQ(versionString(plugin->file, "OriginalFilename"), plugin->file);
    EXPECT_NE(versionString(plugin->file, "FileVersion").find('.'), std::string::npos);
  }
}

}  // namespace
