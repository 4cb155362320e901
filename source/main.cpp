// The plug-in entry every system's library hands its host: one effect per call.
// Built once for each plug-in, R4M_EDITION naming its Edition; the system's
// own entry (DllMain and the export "main" on Windows, VSTPluginMain on Linux)
// leads here.
#include "main.h"

#include <new>

#include "dsp/stdvst.h"

AEffect* pluginMain(audioMasterCallback hostCallback) {
  if (!hostCallback || !hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f)) return nullptr;
  stdvst* effect = new (std::nothrow) stdvst(hostCallback, R4M_EDITION);
  if (!effect) return nullptr;
  if (!effect->ready()) {
    delete effect;
    return nullptr;
  }
  return effect->getAeffect();
}
