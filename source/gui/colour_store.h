// The interface colour kept for the user between sessions: in the registry on
// Windows, in a file of the user's configuration folder on Linux.
#pragma once

#include <cstdint>

// The first open of an editor: `colour` takes the stored value. Where nothing
// can be read it keeps what it holds; where nothing is stored yet, it is
// stored as the user's first colour. Silent.
void readStoredColour(int32_t& colour);
// The colour dialog was closed with its button or its close box. A failure
// is reported the system's way and leaves the colour in use as it is.
void storeColour(int32_t colour);
