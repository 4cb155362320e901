// What a test program that links the effect itself (rather than loading the
// DLL) sets up first: the module handle, where the effect finds its window
// classes and bitmap resources, is the program's own.
#pragma once

#include <windows.h>

#include "win32/module_instance.h"

inline void prepareLinkedEffect() { moduleInstance = GetModuleHandleA(nullptr); }
