// Puts pixels of an Image on a device context with GDI, one transfer.
#pragma once

#include <windows.h>

#include "../image.h"
#include "../layout.h"

// The pixels of `area` (inclusive bounds) at the same place on `target`.
void present(HDC target, const Image& picture, const Region& area);
// A device-dependent bitmap with the picture's pixels, for a control to show.
HBITMAP bitmapOf(const Image& picture);
