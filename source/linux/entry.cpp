// The shared library's entry, the one symbol it exports (exports.map).
#include "../main.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback hostCallback) {
  return pluginMain(hostCallback);
}
