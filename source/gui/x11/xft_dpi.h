// The screen's DPI as X desktops publish it: the Xft.dpi resource in the
// RESOURCE_MANAGER property of the first screen's root window, where Xlib's
// resource database is read from ("Xft.dpi:\t144", sometimes "144.0").
#pragma once

#include <xcb/xcb.h>

#include <string>

constexpr unsigned kBaseDpi = 96;  // where no desktop says otherwise: 1x

// Xft.dpi in a resource database's text, rounded to whole dots per inch; 96
// when it is missing, unreadable or not positive. A later line overrides an earlier one.
unsigned dpiFromResources(const std::string& resources);
// Xft.dpi of the display of `connection`.
unsigned xftDpi(xcb_connection_t* connection);
// Xft.dpi of the display $DISPLAY names, through a connection made for the
// question; 96 when there is no display.
unsigned xftDpiOfDisplay();
