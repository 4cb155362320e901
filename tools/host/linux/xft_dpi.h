// The display's DPI on X11 as desktops publish it: the Xft.dpi resource in the
// root window's RESOURCE_MANAGER property, one "name:\tvalue" line per
// resource ("Xft.dpi:\t144", sometimes written "144.0").
#pragma once

#include <X11/Xlib.h>

#include <string>

// The DPI the resources give; 96 where they give none.
unsigned xftDpiIn(const std::string& resources);
// The resources with Xft.dpi set to `dpi` and every other line as it was.
std::string withXftDpi(const std::string& resources, unsigned dpi);

// The first screen's root window's resources; false when it has none.
bool readResources(Display* display, std::string& resources);
// Replaces them, or removes the property (`resources` null), and waits until the server has done so.
void writeResources(Display* display, const std::string* resources);
