// The SSE2 kernel's block for R4-M, at 44.1 and 96 kHz.
#include "cascade_sse2.h"

template decltype(runCascadeBlockSse2<kRateSets>) runCascadeBlockSse2<kRateSets>;
