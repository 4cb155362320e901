// Which cascade kernel a processor can run, and which one a module takes:
// apart from the kernels, so that a host can tell which one a library it loads
// into its own process will choose.
#pragma once

#include <cstdint>

// In order of speed; each runs wherever a later one runs.
enum class CascadeKernel : int32_t { sse2, avx, avx512 };

// The fastest kernel that the processor has the instructions for and whose
// registers the operating system saves (CPUID and XGETBV).
CascadeKernel fastestKernel();
// The kernel asked for by name ("sse2", "avx" or "avx512", from
// R4M_CASCADE_KERNEL) where it can run; else, and for no or another name, the
// fastest one that can.
CascadeKernel kernelFor(CascadeKernel fastest, const char* asked);
// The name that asks for it.
const char* kernelName(CascadeKernel kernel);
