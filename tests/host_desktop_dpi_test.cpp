// The native host's setting of Xft.dpi in the root window's resources, as
// `editor --dpi` sets it for its run: read back by the editor's own reader,
// every other resource kept.
#include <gtest/gtest.h>

#include "gui/x11/xft_dpi.h"
#include "linux/desktop_dpi.h"

namespace {

TEST(HostDesktopDpi, SetKeepsEveryOtherResource) {
  const struct {
    const char* what;
    const char* before;
    const char* after;
  } kCases[] = {
      {"none before", "", "Xft.dpi:\t144\n"},
      {"replaced", "Xft.antialias:\t1\nXft.dpi:\t96\nXcursor.size:\t24\n",
       "Xft.antialias:\t1\nXcursor.size:\t24\nXft.dpi:\t144\n"},
      {"every Xft.dpi line of before gone, one ended as on Windows too",
       "Xft.dpi:\t96\n*background:\tgrey\nXft.dpi :\t192.0\r\n", "*background:\tgrey\nXft.dpi:\t144\n"},
      {"another resource of a longer name kept", "Xft.dpiScale:\t2\n", "Xft.dpiScale:\t2\nXft.dpi:\t144\n"},
      {"a last line without its newline", "Xft.rgba:\trgb", "Xft.rgba:\trgb\nXft.dpi:\t144\n"},
  };
  for (const auto& c : kCases) {
    const std::string after = withXftDpi(c.before, 144);
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(dpiFromResources(after), 144u) << c.what;
  }
}

}  // namespace
