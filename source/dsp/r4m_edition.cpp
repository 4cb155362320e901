// R4-M as it always was. Each edition has a file of its own, so that a DLL
// links its own edition's cascade and tables and none of the other's.
#include "edition.h"

const Edition r4mEdition = {"Morlin R4-M", 0x1736FB73, kRateSets, "This plug-in only supports 44.1kHz and 96kHz.\t",
                            cascadeBlocksFor<kRateSets>()};
