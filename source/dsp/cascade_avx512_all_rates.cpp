// The AVX-512 kernel's block for the All Rates plug-in, at every rate set.
#include "cascade_avx512.h"

template decltype(runCascadeBlockAvx512<kAllRateSets>) runCascadeBlockAvx512<kAllRateSets>;
