// The kernel for processors with AVX: four bands to a register, VEX-encoded
// (the files that include this are built with -mavx, never FMA), so that it also pays nothing for
// upper register halves that a host or another plug-in left in use.
//
// The kernel as a template of the rate sets; each plug-in's block is built in
// a file of its own, so that a plug-in links only its own.
#pragma once

#include <immintrin.h>

#include "cascade_kernels.h"
#include "lane_pipeline.h"

namespace {

struct AvxLanes {
  using Vector = __m256d;
  using Keep = __m256d;  // all ones in the lanes that keep their memory
  static constexpr int kWidth = 4;
  static constexpr int kHandOver = 1;  // measured no faster with 2 (docs/performance.md)
  using Selectors = SelectorsIn128;
  // Unaligned everywhere: 64-bit Windows does not keep the stack 32-byte aligned.
  static Vector load(const double* lanes) { return _mm256_loadu_pd(lanes); }
  static void store(double* lanes, Vector v) { _mm256_storeu_pd(lanes, v); }
  static Vector zero() { return _mm256_setzero_pd(); }
  static Vector mul(Vector a, Vector b) { return _mm256_mul_pd(a, b); }
  static Vector add(Vector a, Vector b) { return _mm256_add_pd(a, b); }
  static Vector sub(Vector a, Vector b) { return _mm256_sub_pd(a, b); }
  // The lanes from firstLane on that pass their input on, or whose band's
  // frame, kHandOver steps a band old, lies outside the ages newest to oldest.
  static Keep frozen(const uint64_t* passing, int firstLane, int newest, int oldest) {
    const Vector passes = _mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(passing)));
    const Vector ages = _mm256_set_pd(kHandOver * (firstLane + 3), kHandOver * (firstLane + 2),
                                      kHandOver * (firstLane + 1), kHandOver * firstLane);
    return _mm256_or_pd(passes, _mm256_or_pd(_mm256_cmp_pd(ages, _mm256_set1_pd(newest), _CMP_LT_OQ),
                                             _mm256_cmp_pd(ages, _mm256_set1_pd(oldest), _CMP_GT_OQ)));
  }
  static Vector select(Keep keep, Vector ifKept, Vector otherwise) { return _mm256_blendv_pd(otherwise, ifKept, keep); }
  // (sample, own 0, own 1, own 2): the entering frame in lane 0, this group's
  // last outputs one lane up.
  static Vector enter(float sample, Vector own) {
    const Vector low = _mm256_permute2f128_pd(_mm256_castpd128_pd256(_mm_set_sd(sample)), own, 0x20);
    return _mm256_shuffle_pd(low, own, 0x4);
  }
  // (below 3, own 0, own 1, own 2): the top lane of the group below comes in at the bottom.
  static Vector shiftIn(Vector below, Vector own) {
    return _mm256_shuffle_pd(_mm256_permute2f128_pd(below, own, 0x21), own, 0x5);
  }
  template <int K>
  static double lane(Vector v) {
    const __m128d half = K < 2 ? _mm256_castpd256_pd128(v) : _mm256_extractf128_pd(v, 1);
    return _mm_cvtsd_f64(K % 2 == 0 ? half : _mm_unpackhi_pd(half, half));
  }
  // Lane K of each channel's outputs plus the output offset, rounded to float.
  template <int K, int Channels>
  static void leave(Vector left, Vector right, float& leftSample, float& rightSample) {
    const float first = float(lane<K>(left) + kOutputOffset);
    leftSample = first;
    rightSample = Channels == 2 ? float(lane<K>(right) + kOutputOffset) : first;
  }
};

template <int RateSet, int Channels>
using AvxRun = LaneCascade<AvxLanes, RateSet, Channels>;

}  // namespace

template <int RateSets>
void runCascadeBlockAvx(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                        const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                        float** inputs, float** outputs, int32_t frames) {
  runCascadeBlock<AvxRun, RateSets>(filterMemory, gainRow, qSel, monoInput, sampleRateInt, inputs, outputs, frames);
}
