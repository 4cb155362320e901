// The SSE2 kernel's block for the All Rates plug-in, at every rate set.
#include "cascade_sse2.h"

template decltype(runCascadeBlockSse2<kAllRateSets>) runCascadeBlockSse2<kAllRateSets>;
