// A test program that makes the effect itself (not through the library) on
// Linux: the editor's bitmaps are packed into the code, no module to name.
#pragma once

inline void setEffectModule() {}
