/*
 * Knows which sample rates particular plug-ins, told apart by uniqueID, filter at, and builds the
 * messages for rates outside them. known looks the loaded effect up in a fixed table; filtersAt
 * and filteringRates both go through it, and a plug-in not in the table is accepted at any rate.
 */
#include "plugin_rates.h"

#include <algorithm>
#include <vector>

namespace {

const std::vector<int> kCommonRates = {44100, 48000, 88200, 96000, 176400, 192000};

struct KnownPlugin {
  VstInt32 uniqueId;
  std::vector<int> rates;
};
const KnownPlugin kKnown[] = {{0x1736FB73, {44100, 96000}}, {0x52344D41, kCommonRates}};

const KnownPlugin* known(const Plugin& plugin) {
  for (const KnownPlugin& entry : kKnown)
    if (entry.uniqueId == plugin.effect->uniqueID) return &entry;
  return nullptr;
}

// "44100, 48000 and 96000 Hz"
std::string listed(const std::vector<int>& rates) {
  std::string text;
  for (size_t i = 0; i < rates.size(); i++)
    text += (i == 0 ? "" : i + 1 == rates.size() ? " and " : ", ") + std::to_string(rates[i]);
  return text + " Hz";
}

}  // namespace

bool commonRate(int rate) { return std::count(kCommonRates.begin(), kCommonRates.end(), rate) > 0; }

std::string uncommonRateMessage(const std::string& what, int rate) {
  return what + ": a sample rate of " + std::to_string(rate) + " Hz is not supported; the R4-M plug-ins filter at " +
         listed(kCommonRates) + " only";
}

bool filtersAt(Plugin& plugin, const std::string& path, int rate, std::string& error) {
  const KnownPlugin* entry = known(plugin);
  if (!entry || std::count(entry->rates.begin(), entry->rates.end(), rate) > 0) return true;
  error = path + ": " + plugin.text(effGetEffectName) + " has no filter at " + std::to_string(rate) +
          " Hz and passes the audio through unchanged there; it filters at " + listed(entry->rates) +
          ". R4-M-AllRates" + kLibraryExtension + " filters at every one of " + listed(kCommonRates);
  return false;
}

std::string filteringRates(Plugin& plugin) {
  const KnownPlugin* entry = known(plugin);
  // Empty for a plug-in not in the table, so callers print nothing extra.
  return entry ? "at " + listed(entry->rates) : "";
}
