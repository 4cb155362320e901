// A test program that makes the effect itself (not through the library) on
// Windows: the editor's window classes and bitmaps belong to a module, here the program.
#pragma once

#include <windows.h>

#include "win32/module_instance.h"

inline void setEffectModule() { moduleInstance = GetModuleHandleA(nullptr); }
