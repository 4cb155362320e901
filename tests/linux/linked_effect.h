// What a test program that links the effect itself (rather than loading the
// library) sets up first: nothing on Linux, where the bitmaps are packed into
// the code and no module handle exists.
#pragma once

inline void prepareLinkedEffect() {}
