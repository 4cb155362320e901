// The AVX-512 kernel's block for R4-M, at 44.1 and 96 kHz.
#include "cascade_avx512.h"

template decltype(runCascadeBlockAvx512<kRateSets>) runCascadeBlockAvx512<kRateSets>;
