// Xft.dpi as desktops write it into the resource database, read into the DPI
// the editor's scale comes from.
#include <gtest/gtest.h>

#include "gui/x11/xft_dpi.h"

namespace {

TEST(XftDpi, ReadFromTheResourceDatabase) {
  const struct {
    const char* resources;
    unsigned dpi;
  } kCases[] = {
      {"Xft.dpi:\t144\n", 144},
      {"Xft.dpi:\t144.0\n", 144},  // as some desktops write it
      {"Xft.dpi: 143.6", 144},     // rounded; no line end after the last line
      {"Xft.dpi:\t143.4\n", 143},  // below 144: 1x
      {"Xft.dpi :  192  \n", 192},
      {"Xft.dpi:\t120\r\n", 120},  // a line end written on Windows
      {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi:\t96\nXft.dpi:\t144\n", 144},  // the later line overrides, as xrdb merges
      {"", 96},
      {"Xft.antialias:\t1\n", 96},
      {"Xft.dpiScale:\t2\n", 96},  // another resource
      {"Xft.dpi\t144\n", 96},      // no colon
      {"*dpi:\t144\n", 96},        // not Xft's
      {"Xft.dpi:\t\n", 96},
      {"Xft.dpi:\tlarge\n", 96},
      {"Xft.dpi:\t144dpi\n", 96},
      {"Xft.dpi:\t-144\n", 96},
      {"Xft.dpi:\t0\n", 96},
      {"Xft.dpi:\t99999999999999999999\n", 96},
  };
  for (const auto& c : kCases) EXPECT_EQ(dpiFromResources(c.resources), c.dpi) << '"' << c.resources << '"';
}

}  // namespace
