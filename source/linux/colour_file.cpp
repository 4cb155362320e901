// Interim: the colour file is being written; until then the colour is not kept.
#include "../gui/colour_store.h"

void readStoredColour(int32_t&) {}
void storeColour(int32_t) {}
