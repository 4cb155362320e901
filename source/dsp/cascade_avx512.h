// The kernel for processors with AVX-512: a channel's eight lanes in one
// 512-bit register, each band taking what the band below gave two steps
// before, so that a step waits only for the bands' own feedback. EVEX-encoded
// foundation instructions and their 256-bit forms (the files that include this
// are built with -mavx512f -mavx512vl, never FMA); bands without a frame kept
// by opmasks.
//
// The kernel as a template of the rate sets; each plug-in's block is built in
// a file of its own, so that a plug-in links only its own.
#pragma once

// GCC 12 warns of the undefined merge source of many AVX-512 intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <cstring>

#include "cascade_kernels.h"
#include "lane_pipeline.h"

namespace {

// One read of a selector array: the seven words in one masked load, each read
// whole and once, and anew in every step (volatile: never merged with the
// other read of the same words, nor kept across the loop); lane 7 is zero.
struct SelectorsIn256 {
  __m256i words;
  static constexpr int laneOfWord(int band) { return band; }
  static R4M_INLINE SelectorsIn256 read(const int32_t (&words)[kBands]) {
    __m256i lanes;
    __asm__ volatile("vmovdqu32 %1, %0%{%2%}%{z%}" : "=v"(lanes) : "m"(words), "Yk"(__mmask8(0x7F)));
    return {lanes};
  }
  // Whether any of the three reads differs from what the last step read: two
  // three-way logic operations, (a | (b ^ c)), fold the comparisons.
  static R4M_INLINE bool changed(const SelectorsIn256& widths, const SelectorsIn256& leftRows,
                                 const SelectorsIn256& rightRows, const SelectorLanes& before) {
    __m256i change = _mm256_xor_si256(widths.words, load(before.width));
    change = _mm256_ternarylogic_epi32(change, leftRows.words, load(before.leftRow), 0xF6);
    change = _mm256_ternarylogic_epi32(change, rightRows.words, load(before.rightRow), 0xF6);
    return _mm256_test_epi32_mask(change, change) != 0;  // into an opmask: fewer vector operations than vptest
  }
  void storeTo(int32_t (&lanes)[kLanes]) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), words); }

 private:
  static __m256i load(const int32_t (&lanes)[kLanes]) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
  }
};

struct Avx512Lanes {
  using Vector = __m512d;
  using Keep = __mmask8;  // set for the lanes that keep their memory
  static constexpr int kWidth = 8;
  static constexpr int kHandOver = 2;
  using Selectors = SelectorsIn256;
  // Unaligned everywhere: 64-bit Windows does not keep the stack 64-byte aligned.
  static Vector load(const double* lanes) { return _mm512_loadu_pd(lanes); }
  static void store(double* lanes, Vector v) { _mm512_storeu_pd(lanes, v); }
  static Vector zero() { return _mm512_setzero_pd(); }
  static Vector mul(Vector a, Vector b) { return _mm512_mul_pd(a, b); }
  static Vector add(Vector a, Vector b) { return _mm512_add_pd(a, b); }
  static Vector sub(Vector a, Vector b) { return _mm512_sub_pd(a, b); }
  // The lanes that pass their input on, or whose band's frame, kHandOver steps
  // a band old, lies outside the ages newest to oldest.
  static Keep frozen(const uint64_t* passing, int, int newest, int oldest) {
    const __m512i passes = _mm512_loadu_si512(passing);
    const __m512i ages = _mm512_set_epi64(7 * kHandOver, 6 * kHandOver, 5 * kHandOver, 4 * kHandOver,
                                          3 * kHandOver, 2 * kHandOver, kHandOver, 0);
    return Keep(_mm512_test_epi64_mask(passes, passes) | _mm512_cmplt_epi64_mask(ages, _mm512_set1_epi64(newest)) |
                _mm512_cmpgt_epi64_mask(ages, _mm512_set1_epi64(oldest)));
  }
  // A blend of registers only: from the intrinsic, GCC folds a spilled operand
  // (the 32-bit build has 8 vector registers) into an aligned masked move from
  // the stack.
  static Vector select(Keep keep, Vector ifKept, Vector otherwise) {
    Vector chosen;
    __asm__("vblendmpd %2, %1, %0%{%3%}" : "=v"(chosen) : "v"(otherwise), "v"(ifKept), "Yk"(keep));
    return chosen;
  }
  // (sample, given 0, ..., given 6): the entering frame widened into lane 0,
  // the outputs given one lane up, in one two-source permute.
  static Vector enter(const float& sample, Vector given) {
    const __m512i order = _mm512_set_epi64(6, 5, 4, 3, 2, 1, 0, 8);  // 8: lane 0 of the second source
    const __m128d widened = _mm_cvtss_sd(_mm_setzero_pd(), _mm_load_ss(&sample));
    return _mm512_permutex2var_pd(given, order, _mm512_castpd128_pd512(widened));
  }
  // Lane K of each channel's outputs plus the output offset, rounded to float:
  // in stereo both lanes gathered into one register first.
  template <int K, int Channels>
  static void leave(Vector left, Vector right, float& leftSample, float& rightSample) {
    const __m128d offset = _mm_set1_pd(kOutputOffset);
    if constexpr (Channels == 2) {
      const __m512i pick = _mm512_set_epi64(0, 0, 0, 0, 0, 0, 8 + K, K);  // left's lane K, then right's
      const __m128d both = _mm512_castpd512_pd128(_mm512_permutex2var_pd(left, pick, right));
      const __m128 samples = _mm_cvtpd_ps(_mm_add_pd(both, offset));
      _mm_store_ss(&leftSample, samples);
      const int rightBits = _mm_extract_ps(samples, 1);
      std::memcpy(&rightSample, &rightBits, sizeof rightSample);
    } else {
      const __m512i moved = _mm512_alignr_epi64(_mm512_castpd_si512(left), _mm512_castpd_si512(left), K);
      const float sample = float(_mm512_cvtsd_f64(_mm512_castsi512_pd(moved)) + kOutputOffset);
      leftSample = sample;
      rightSample = sample;
    }
  }
};

template <int RateSet, int Channels>
using Avx512Run = LaneCascade<Avx512Lanes, RateSet, Channels>;

}  // namespace

template <int RateSets>
void runCascadeBlockAvx512(BandMemory (&filterMemory)[kBands], const int32_t (&gainRow)[kBands],
                           const int32_t (&qSel)[kBands], const bool& monoInput, const int32_t& sampleRateInt,
                           float** inputs, float** outputs, int32_t frames) {
  runCascadeBlock<Avx512Run, RateSets>(filterMemory, gainRow, qSel, monoInput, sampleRateInt, inputs, outputs, frames);
}
