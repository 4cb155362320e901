// Every connection the library makes to an X display, from whichever thread.
#pragma once

#include <xcb/xcb.h>

// xcb_connect, one call at a time in this library: XCB reads the display's
// cookie through libXau, whose XauFileName keeps the path of ~/.Xauthority
// (where XAUTHORITY is unset) in one unguarded buffer, which two threads
// connecting at once may free and write under each other.
xcb_connection_t* connectToDisplay(const char* display, int* screenNumber);
