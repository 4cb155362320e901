// The AVX kernel's block for R4-M, at 44.1 and 96 kHz.
#include "cascade_avx.h"

template decltype(runCascadeBlockAvx<kRateSets>) runCascadeBlockAvx<kRateSets>;
