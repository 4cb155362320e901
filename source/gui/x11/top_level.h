// What window managers read from the plug-in's top-level windows (the rate
// warning, the colour dialog): the title both ways, the class, a dialog's
// type, a fixed size at a place, and the close box offered as a message.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>

struct TopLevelAtoms {
  xcb_atom_t wmProtocols, wmDeleteWindow, netWmName, utf8String, netWmWindowType, netWmWindowTypeDialog;
};

// One round trip.
TopLevelAtoms internTopLevelAtoms(xcb_connection_t* connection);

// `windowClass` is instance and class, each ended by a NUL, `classLength` bytes in all.
void describeDialog(xcb_connection_t* connection, xcb_window_t window, const TopLevelAtoms& atoms, const char* title,
                    const char* windowClass, size_t classLength, int16_t x, int16_t y, uint16_t width, uint16_t height);

// The window manager's message for the close box.
bool asksToClose(const xcb_client_message_event_t& message, const TopLevelAtoms& atoms);
