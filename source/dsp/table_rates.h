// The host sample rates, in whole hertz, that the coefficient tables cover.
#pragma once

#include <cstdint>

#include "../tables/coefficient_tables.h"

constexpr int32_t kRate44k = kRateOfSet[0], kRate96k = kRateOfSet[1];
