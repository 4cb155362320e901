// The benchmark on the product DLL as a host loads it, through its plug-in
// record: R4-M.dll from the program's folder, a copy of it for each kernel
// this processor runs, each told to take its kernel.
//   cascade_benchmark.exe [MHZ]   (without it, the clock is measured)
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "aeffect.h"
#include "dsp/cascade_kernels.h"
#include "measure.h"

namespace {

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2300 : 0;
}

using MainEntry = AEffect*(VSTCALLBACK*)(audioMasterCallback);

class DllEffect : public bench::Contender {
 public:
  explicit DllEffect(MainEntry main) : effect(main(host)) { effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f); }
  ~DllEffect() override { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }
  DllEffect(const DllEffect&) = delete;
  DllEffect& operator=(const DllEffect&) = delete;
  void setProgram(int program) override { effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f); }
  void processReplacing(float** inputs, float** outputs, int32_t frames) override {
    effect->processReplacing(effect, inputs, outputs, frames);
  }

 private:
  AEffect* effect;
};

// The entry of a DLL loaded with R4M_CASCADE_KERNEL set as given; the DLL
// reads it once, when it loads, with getenv. That reads the C runtime's copy of
// the environment, which the program and the DLL share and SetEnvironmentVariable
// does not reach: _putenv does.
MainEntry loadWithKernel(const char* path, const char* kernel) {
  _putenv((std::string("R4M_CASCADE_KERNEL=") + kernel).c_str());
  HMODULE module = LoadLibraryA(path);
  _putenv("R4M_CASCADE_KERNEL=");  // unset
  // FARPROC has no arguments: go through void* to the real signature.
  return module ? reinterpret_cast<MainEntry>(reinterpret_cast<void*>(GetProcAddress(module, "main"))) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // A module per kernel, each a copy of the DLL under a name of its own (one
  // name is loaded once per process) told to take that kernel.
  std::vector<bench::Entry> entries;
  for (CascadeKernel kernel : {CascadeKernel::avx512, CascadeKernel::avx, CascadeKernel::sse2}) {
    if (kernel > runnableKernel()) continue;
    const std::string copy = std::string("R4-M ") + kernelName(kernel) + ".dll";
    MainEntry main =
        CopyFileA("R4-M.dll", copy.c_str(), FALSE) ? loadWithKernel(copy.c_str(), kernelName(kernel)) : nullptr;
    if (!main || argc > 2) {
      std::fprintf(stderr, "usage: cascade_benchmark.exe [MHZ], beside R4-M.dll, in a folder it can write\n");
      return 2;
    }
    entries.push_back({"DLL, " + bench::titleOf(kernel) + " kernel", bench::Role::kernel,
                       [main] { return std::make_unique<DllEffect>(main); }});
  }
  entries.push_back({"plain loop", bench::Role::plain, [] { return std::make_unique<bench::PlainLoop>(); }});
  bench::run(sizeof(void*) == 8 ? "R4-M.dll (64-bit) under Wine" : "R4-M.dll (32-bit) under Wine", entries,
             bench::Clock(argc == 2 ? argv[1] : nullptr), runnableKernel() >= CascadeKernel::avx);
  return 0;
}
