// What tells the plug-ins built from these sources apart: their identity, the
// rates they have tables for, and their cascade, built for those rates.
// Everything else, parameters, programs, MIDI, editor and stored hue, they share.
#pragma once

#include <cstdint>

#include "../../base/aeffect.h"
#include "cascade_kernels.h"
#include "table_rates.h"

struct Edition {
  const char* name;                 // effect and product name
  VstInt32 uniqueId;
  int rateSets;                     // rate sets 0 to rateSets - 1 have tables
  const char* unsupportedRateText;  // the warning at any other rate
  CascadeBlocks cascade;            // each kernel's block for those rate sets
};

// "Morlin R4-M": 44.1 and 96 kHz, as the plug-in always was.
extern const Edition r4mEdition;
// "Morlin R4-M All Rates": the same equaliser at 48, 88.2, 176.4 and 192 kHz too.
extern const Edition allRatesEdition;

// True when `rate` (whole hertz) has a rate set of the edition's.
bool supportsRate(const Edition& edition, int32_t rate);
