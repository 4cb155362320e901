#include "kernel_choice.h"

#include <cpuid.h>

#include <cstring>
#include <initializer_list>

namespace {

// XCR0 bits: the OS saves the XMM registers and the upper YMM halves; and the
// opmasks, the upper ZMM halves and ZMM16 to ZMM31.
constexpr unsigned kAvxState = 0x6, kAvx512State = 0xE6;

constexpr const char* kNames[] = {"sse2", "avx", "avx512"};

}  // namespace

CascadeKernel fastestKernel() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return CascadeKernel::sse2;
  if (!(ecx & bit_AVX) || !(ecx & bit_OSXSAVE)) return CascadeKernel::sse2;
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & kAvxState) != kAvxState) return CascadeKernel::sse2;
  // The AVX-512 kernel uses the foundation instructions and their 128- and 256-bit forms.
  const bool avx512 = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX512F) && (ebx & bit_AVX512VL);
  return avx512 && (low & kAvx512State) == kAvx512State ? CascadeKernel::avx512 : CascadeKernel::avx;
}

CascadeKernel kernelFor(CascadeKernel fastest, const char* asked) {
  for (CascadeKernel kernel : {CascadeKernel::sse2, CascadeKernel::avx, CascadeKernel::avx512})
    if (asked && std::strcmp(asked, kernelName(kernel)) == 0) return kernel < fastest ? kernel : fastest;
  return fastest;
}

const char* kernelName(CascadeKernel kernel) { return kNames[int(kernel)]; }
