// The cascade block in three kernels, one chosen when the module loads: SSE2 on
// every processor, the bands in the lanes of VEX-encoded AVX registers where
// the processor and the operating system have AVX, and in the lanes of 512-bit
// registers where they have AVX-512. All give the same output and memory bit
// for bit.
#pragma once

#include <cstdint>

#include "../pval.h"
#include "kernel_choice.h"
#include "section_memory.h"

constexpr int kCascadeKernels = 3;

using CascadeBlock = void (*)(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                              const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                              float** inputs, float** outputs, int32_t frames);

// Each kernel in its own file, built for its own instruction set, for the
// rate sets 0 to RateSets - 1; frames >= 1, in the audio path's
// floating-point mode. Built for kRateSets (R4-M) and kAllRateSets (All Rates).
template <int RateSets>
void runCascadeBlockSse2(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                         const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                         float** inputs, float** outputs, int32_t frames);
template <int RateSets>
void runCascadeBlockAvx(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                        const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                        float** inputs, float** outputs, int32_t frames);
template <int RateSets>
void runCascadeBlockAvx512(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                           const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                           float** inputs, float** outputs, int32_t frames);

// One plug-in's cascade: each kernel's block for its rate sets, by CascadeKernel.
struct CascadeBlocks {
  CascadeBlock kernel[kCascadeKernels];
};
template <int RateSets>
constexpr CascadeBlocks cascadeBlocksFor() {
  return {{runCascadeBlockSse2<RateSets>, runCascadeBlockAvx<RateSets>, runCascadeBlockAvx512<RateSets>}};
}

// The fastest kernel of this processor, as found when the module loaded.
CascadeKernel runnableKernel();

// The kernel in use: chosen at load, and changed only by tests and benchmarks
// before any audio runs; never one the processor cannot run.
CascadeKernel cascadeKernel();
void useCascadeKernel(CascadeKernel kernel);

// One block of processReplacing: nothing for frames <= 0; otherwise the
// plug-in's block of the kernel in use, in the audio path's floating-point
// mode, with the caller's mode given back after.
void processCascadeBlock(const CascadeBlocks& blocks, BandMemory (&filterMemory)[kBands],
                         const int32_t (&gainRow)[kBands], const int32_t (&qSel)[kBands], const bool& monoInput,
                         const int32_t& sampleRateInt, float** inputs, float** outputs, int32_t frames);
