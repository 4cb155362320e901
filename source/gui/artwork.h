// The editor's bitmaps, from wherever the system keeps them: the library's
// bitmap resources on Windows, compressed data linked into the library on Linux.
#pragma once

#include "image.h"

// Bitmap `id` (IDB_SKIN to IDB_Q_BUTTON_ROW) of the set drawn for a scale
// (halves: 2 1x, 3 1.5x, 4 2x). False, with `image` empty, when there is none.
bool loadArtwork(int id, int halves, Image& image);
