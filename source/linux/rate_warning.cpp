// Interim: the warning window is being written; until then the text goes to standard error.
#include "../dsp/rate_warning.h"

#include <cstdio>

RateWarning::~RateWarning() = default;
void RateWarning::show(const char* text) { showUnsupportedRateWarning(text); }
void showUnsupportedRateWarning(const char* text) { std::fprintf(stderr, "R4-M Warning: %s\n", text); }
bool acceptDefaultRate() { return true; }
