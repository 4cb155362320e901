// The AVX kernel's block for the All Rates plug-in, at every rate set.
#include "cascade_avx.h"

template decltype(runCascadeBlockAvx<kAllRateSets>) runCascadeBlockAvx<kAllRateSets>;
