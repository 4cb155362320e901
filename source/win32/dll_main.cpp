// The DLL's entry: Windows tells the module handle, where the editor's window
// classes and bitmaps live. The export "main" is pluginMain (main.def).
#include "module_instance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  moduleInstance = instance;
  return TRUE;
}
