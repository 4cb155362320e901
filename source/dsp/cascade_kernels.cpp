// Which kernel runs, and the floating-point mode around it.
#include "cascade_kernels.h"

#include <cstdlib>

#include "denormal_guard.h"

namespace {

const CascadeKernel fastest = fastestKernel();  // asked once: CPUID can cost microseconds in a virtual machine
CascadeKernel inUse = kernelFor(fastest, std::getenv("R4M_CASCADE_KERNEL"));  // a plain word after load

}  // namespace

CascadeKernel runnableKernel() { return fastest; }

CascadeKernel cascadeKernel() { return inUse; }

void useCascadeKernel(CascadeKernel kernel) { inUse = kernel < fastest ? kernel : fastest; }

void processCascadeBlock(const CascadeBlocks& blocks, BandMemory (&filterMemory)[kBands],
                         const int32_t (&gainRow)[kBands], const int32_t (&qSel)[kBands], const bool& monoInput,
                         const int32_t& sampleRateInt, float** inputs, float** outputs, int32_t frames) {
  if (frames <= 0) return;
  DenormalGuard guard;
  blocks.kernel[int(inUse)](filterMemory, gainRow, qSel, monoInput, sampleRateInt, inputs, outputs, frames);
}
