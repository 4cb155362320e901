// `info`: what a host sees of the plug-in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "commands.h"
#include "dsp/kernel_choice.h"
#include "plugin.h"
#include "plugin_rates.h"

namespace {

// The library chooses its cascade kernel as it loads, in this process, by this
// same rule: what it chose, and why not the one asked for, if another.
std::string kernelChoice() {
  const CascadeKernel fastest = fastestKernel();
  const char* asked = std::getenv("R4M_CASCADE_KERNEL");
  const CascadeKernel chosen = kernelFor(fastest, asked);
  std::string line = std::string("cascade kernel: ") + kernelName(chosen);
  // If no kernel was asked for, or the one asked for is the one chosen, the line carries no note.
  if (!asked || std::strcmp(asked, kernelName(chosen)) == 0) return line;
  // A name matching a kernel other than the chosen one gets the "cannot run here" note. For
  // example, asking for avx512 where the fastest is avx. A name that matches no kernel falls
  // through to the last return.
  for (CascadeKernel kernel : {CascadeKernel::sse2, CascadeKernel::avx, CascadeKernel::avx512})
    if (std::strcmp(asked, kernelName(kernel)) == 0)
      return line + " (R4M_CASCADE_KERNEL=" + asked + " cannot run here: this processor runs " + kernelName(fastest) +
             " at most)";
  return line + " (R4M_CASCADE_KERNEL=" + asked + " names no kernel: sse2, avx or avx512)";
}

}  // namespace

// Prints what the plug-in reports: its record, the machine type of the library, the cascade kernel
// choice, filtering rates, capabilities, parameter values and program names. Only a failed load
// returns 1; the message has the same shape fail prints.
int runInfo(const std::string& path) {
  Plugin plugin;
  std::string error;
  if (!plugin.load(path, error)) {
    std::fprintf(stderr, "r4m-host: %s\n", error.c_str());
    return 1;
  }
  const AEffect& record = *plugin.effect;
  std::printf("%s by %s (%s)\n", plugin.text(effGetEffectName).c_str(), plugin.text(effGetVendorString).c_str(),
              plugin.text(effGetProductString).c_str());
  std::printf("record: magic 0x%08X, unique ID 0x%08X, version %d, flags 0x%X\n", unsigned(record.magic),
              unsigned(record.uniqueID), int(record.version), unsigned(record.flags));
  std::printf("        %d inputs, %d outputs, %d parameters, %d programs, initial delay %d\n", int(record.numInputs),
              int(record.numOutputs), int(record.numParams), int(record.numPrograms), int(record.initialDelay));
  std::printf("library: %s code, loaded into a %d-bit host process\n", plugin.machine().c_str(),
              int(sizeof(void*) * 8));
  std::printf("%s\n", kernelChoice().c_str());
  std::printf("VST version %d, category %d\n", int(plugin.dispatch(effGetVstVersion)),
              int(plugin.dispatch(effGetPlugCategory)));
  const std::string rates = filteringRates(plugin);
  // An empty rates string prints no line.
  if (!rates.empty()) std::printf("filters %s; passes the audio through at any other rate\n", rates.c_str());
  for (const char* capability : {"receiveVstEvents", "receiveVstMidiEvent", "sendVstMidiEvent", "bypass"}) {
    std::string name = capability;
    // The capability name is copied into a std::string because effCanDo is passed a writable char
    // pointer.
    std::printf("canDo %-20s %d\n", capability, int(plugin.dispatch(effCanDo, 0, 0, &name[0])));
  }
  std::printf("\nparameters:\n");
  // Parameter values are read through the record's getParameter, not through dispatch.
  for (VstInt32 index = 0; index < record.numParams; index++)
    std::printf("  %2d  %-20s %g\n", int(index), plugin.text(effGetParamName, index).c_str(),
                double(record.getParameter(plugin.effect, index)));
  std::printf("\nprograms:\n");
  for (VstInt32 index = 0; index < record.numPrograms; index++)
    std::printf("  %d  %s\n", int(index), plugin.text(effGetProgramNameIndexed, index).c_str());
  return 0;
}
