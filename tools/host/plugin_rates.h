// The sample rates our host plays at, and at which of them each of our
// plug-ins filters: R4-M at 44.1 and 96 kHz, R4-M All Rates at all six.
#pragma once

#include <string>

#include "plugin.h"

// One of the six rates some R4-M plug-in filters at.
bool commonRate(int rate);
// The message for a rate that is not one of them; `what` names its source.
std::string uncommonRateMessage(const std::string& what, int rate);

// True when the loaded plug-in filters at `rate`: a plug-in we do not know
// is taken at its word. Otherwise `error` says that it would pass the audio
// through and which plug-in filters there; a host that went on would only
// get its warning box and the input back.
bool filtersAt(Plugin& plugin, const std::string& path, int rate, std::string& error);

// "at 44100 and 96000 Hz" for the plug-ins we know, else empty.
std::string filteringRates(Plugin& plugin);
