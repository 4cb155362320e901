// R4-M All Rates: the same equaliser with the extra rate sets, under an
// identity of its own, so that a host keeps the two apart.
#include "edition.h"

const Edition allRatesEdition = {
    "Morlin R4-M All Rates", 0x52344D41 /* 'R4MA' */, kAllRateSets,
    "This plug-in only supports 44.1kHz, 48kHz, 88.2kHz, 96kHz, 176.4kHz and 192kHz.\t",
    cascadeBlocksFor<kAllRateSets>()};
