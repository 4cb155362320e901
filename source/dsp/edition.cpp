// Which rates an edition has tables for.
#include "edition.h"

#include "table_rates.h"

bool supportsRate(const Edition& edition, int32_t rate) {
  for (int rateSet = 0; rateSet < edition.rateSets; rateSet++)
    if (rate == kRateOfSet[rateSet]) return true;
  return false;
}
