// The frame of a cascade block shared by both kernels: what a block works on,
// the runs of frames of one mode, and the frames at a rate without tables.
// A kernel gives its run as Run<RateSet, Channels>::run(block, frame); a
// plug-in's block runs the rate sets 0 to RateSets - 1 that it has tables for.
//
// Everything here has internal linkage: each kernel's file compiles its own
// copy for its own instruction set, and no copy built for one can stand in
// for another at link time.
#pragma once

#include <cstdint>
#include <utility>

#include "../pval.h"
#include "../shared_word.h"
#include "../tables/coefficient_tables.h"
#include "section_memory.h"
#include "table_rates.h"

// Inlined whatever the size: only inside one function can a pipeline's
// values stay in registers.
#define R4M_INLINE __attribute__((always_inline)) inline

namespace {

constexpr double kOutputOffset = 1e-29;  // added to every filtered output sample
constexpr int kLastBand = kBands - 1;

// What one block works on and with. mono and rate hold the mode that the
// next frame to run read.
struct Block {
  BandMemory (&filterMemory)[kBands];
  const int32_t (&gainRow)[kBands];
  const int32_t (&qSel)[kBands];
  const bool& monoInput;
  const int32_t& sampleRateInt;
  float** inputs;
  float** outputs;
  int32_t frames;
  bool mono;
  int32_t rate;
};

// Reads the mode of `frame` (once): true when it is RateSet's and the
// layout's; otherwise the block keeps what it read, for the next run.
template <int RateSet, int Channels>
R4M_INLINE bool readsMode(Block& block, int32_t frame) {
  if (frame >= block.frames) return false;
  const bool mono = loadShared(block.monoInput);
  const int32_t rate = loadShared(block.sampleRateInt);
  // One test for both: this is every frame's.
  if (__builtin_expect(((mono != (Channels == 1)) | (rate != kRateOfSet[RateSet])) == 0, 1))
    return true;
  block.mono = mono, block.rate = rate;
  return false;
}

// No table for this rate: the frame is passed through, the memory frozen until
// a supported rate returns.
inline void bypassFrame(bool mono, float** inputs, float** outputs, int32_t frame) {
  const float left = inputs[0][frame], right = mono ? left : inputs[1][frame];
  outputs[0][frame] = left;
  outputs[1][frame] = right;
}

// The run of the rate set whose rate the block read, from `frame`; answers
// the first frame it did not take, or -1 when no rate set has that rate.
// Tried in table order: the original rates first.
template <template <int RateSet, int Channels> class Run, int... RateSets>
R4M_INLINE int32_t runAtRate(Block& block, int32_t frame, std::integer_sequence<int, RateSets...>) {
  int32_t next = -1;
  (void)((block.rate == kRateOfSet[RateSets] &&
          (next = block.mono ? Run<RateSets, 1>::run(block, frame) : Run<RateSets, 2>::run(block, frame), true)) ||
         ...);
  return next;
}

// The whole block, run by run; `frames` is at least 1 and the audio path's
// floating-point mode is already set.
template <template <int RateSet, int Channels> class Run, int RateSets>
inline void runCascadeBlock(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                            const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                            float** inputs, float** outputs, int32_t frames) {
  Block block{filterMemory, gainRow, qSel, monoInput, sampleRateInt, inputs, outputs, frames, loadShared(monoInput),
              loadShared(sampleRateInt)};
  for (int32_t frame = 0; frame < frames;) {
    const int32_t next = runAtRate<Run>(block, frame, std::make_integer_sequence<int, RateSets>());
    if (next >= 0) {
      frame = next;
      continue;
    }
    bypassFrame(block.mono, inputs, outputs, frame);
    if (++frame < frames) {
      block.mono = loadShared(monoInput);
      block.rate = loadShared(sampleRateInt);
    }
  }
}

}  // namespace
