// The native host's reading and setting of Xft.dpi in the root window's
// resources, as `editor --dpi` sets it for its run.
#include <gtest/gtest.h>

#include "linux/xft_dpi.h"

namespace {

// xftDpiIn gives 96 when there is no usable Xft.dpi: an empty text, a value that is not a number,
// zero, or only a resource with a longer name. The last Xft.dpi line wins, and 192.0 reads as 192.
TEST(HostXftDpi, ReadFromTheResources) {
  const struct {
    const char* what;
    const char* resources;
    unsigned dpi;
  } kCases[] = {
      {"none at all", "", 96},
      {"a desktop at 150%", "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"written as a real number", "Xft.dpi:\t192.0\n", 192},
      {"blanks around the colon, no newline at the end", "  Xft.dpi :  120", 120},
      {"the later line overrides", "Xft.dpi:\t96\nXft.dpi:\t192\n", 192},
      {"another resource of a longer name", "Xft.dpiScale:\t144\n", 96},
      {"not a number", "Xft.dpi:\thigh\n", 96},
      {"zero", "Xft.dpi:\t0\n", 96},
  };
  for (const auto& c : kCases) EXPECT_EQ(xftDpiIn(c.resources), c.dpi) << c.what;
}

// withXftDpi drops every Xft.dpi line and appends one at the end. Other lines keep their order,
// and a last line without a newline gets one before the new line.
TEST(HostXftDpi, SetKeepsEveryOtherResource) {
  const struct {
    const char* what;
    const char* before;
    const char* after;
  } kCases[] = {
      {"none before", "", "Xft.dpi:\t144\n"},
      {"replaced", "Xft.antialias:\t1\nXft.dpi:\t96\nXcursor.size:\t24\n",
       "Xft.antialias:\t1\nXcursor.size:\t24\nXft.dpi:\t144\n"},
      {"every Xft.dpi line replaced by one", "Xft.dpi:\t96\n*background:\tgrey\nXft.dpi:\t120.0\n",
       "*background:\tgrey\nXft.dpi:\t144\n"},
      {"a last line without its newline", "Xft.rgba:\trgb", "Xft.rgba:\trgb\nXft.dpi:\t144\n"},
  };
  for (const auto& c : kCases) {
    const std::string after = withXftDpi(c.before, 144);
    EXPECT_EQ(after, c.after) << c.what;
    // The text produced must read back through xftDpiIn as the value set.
    EXPECT_EQ(xftDpiIn(after), 144u) << c.what;
  }
}

}  // namespace
