// The desktop's DPI setting on X11, as `editor --dpi` sets it for its run and
// puts it back: the Xft.dpi resource in the root window's RESOURCE_MANAGER
// property, one "name:\tvalue" line per resource. The editor reads it with
// its own xftDpi (source/gui/x11/xft_dpi.h), and so does the host.
#pragma once

#include <X11/Xlib.h>

#include <string>

// The resources with Xft.dpi set to `dpi` and every other line as it was.
std::string withXftDpi(const std::string& resources, unsigned dpi);

// The first screen's root window's resources; false when it has none.
bool readResources(Display* display, std::string& resources);
// Replaces them, or removes the property (`resources` null), and waits until the server has done so.
void writeResources(Display* display, const std::string* resources);
