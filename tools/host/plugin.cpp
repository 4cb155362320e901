/*
 * Loads a VST 2 library, creates its effect through the exported entry and, in the destructor,
 * closes the effect and then the library. The host callback reports version 2300 and answers 0 to
 * everything else.
 */
#include "plugin.h"

#include <cstring>

namespace {

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  switch (opcode) {
    case audioMasterVersion:
      return 2300;
    default:
      return 0;  // every pin connected (0), automation accepted, nothing else offered
  }
}

}  // namespace

bool Plugin::load(const std::string& path, std::string& error) {
  library = openLibrary(path, error);
  if (!library) return false;
  using MainEntry = AEffect*(VSTCALLBACK*)(audioMasterCallback);
  auto entry = reinterpret_cast<MainEntry>(libraryEntry(library));
  if (!entry) {
    error = path + " has no entry named " + kEntryName;
    return false;
  }
  effect = entry(hostCallback);
  if (!effect || effect->magic != kEffectMagic) {
    error = path + " answered no VST effect";
    // Cleared so the destructor sends no effClose to something that is not an effect.
    effect = nullptr;
    return false;
  }
  return true;
}

Plugin::~Plugin() {
  if (effect) dispatch(effClose);
  if (library) closeLibrary(library);
}

std::string Plugin::text(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  char buffer[256];
  std::memset(buffer, 0, sizeof buffer);
  dispatch(opcode, index, value, buffer);
  // Forced to zero so a plug-in that fills the whole buffer still gives a terminated string.
  buffer[sizeof buffer - 1] = 0;
  return buffer;
}
