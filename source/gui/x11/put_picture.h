// Puts an Image's pixels on an X window exactly, with core PutImage requests.
#pragma once

#include <xcb/xcb.h>

#include "../image.h"
#include "../layout.h"
#include "x11_display.h"

// The pixels of `area` (inclusive bounds, within the picture) at (x, y) of
// `target`, a drawable of `format`, in as many requests as the connection's
// maximum request length needs. Nothing is flushed.
void putPicture(xcb_connection_t* connection, xcb_drawable_t target, xcb_gcontext_t context, const PixelFormat& format,
                const Image& picture, const Region& area, int32_t x, int32_t y);
// The same in requests of at most `longestRequest` bytes.
void putPicture(xcb_connection_t* connection, xcb_drawable_t target, xcb_gcontext_t context, const PixelFormat& format,
                const Image& picture, const Region& area, int32_t x, int32_t y, size_t longestRequest);
