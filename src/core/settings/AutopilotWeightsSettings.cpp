/*
 * Reads and writes the autopilot weights through one table that pairs each settings key with a
 * member pointer of AutopilotWeights, so both directions walk the same keys in the same order.
 */
#include "core/settings/AutopilotWeightsSettings.h"

namespace orvelle {

namespace {

constexpr const char* kSection = "autopilot-weights";

struct WeightKey {
    const char* key;
    int32_t AutopilotWeights::*field;
};

// The order in which the keys are read and written.
constexpr WeightKey kWeightKeys[] = {
    {"radiation", &AutopilotWeights::radiation}, {"kupol", &AutopilotWeights::dome},
    {"highway", &AutopilotWeights::highway},     {"path", &AutopilotWeights::path},
    {"noroad", &AutopilotWeights::noRoad},       {"ground", &AutopilotWeights::ground},
    {"grass", &AutopilotWeights::grass},         {"sand", &AutopilotWeights::sand},
    {"tpk", &AutopilotWeights::clanTeleport},    {"monster", &AutopilotWeights::monster},
};

} // namespace

AutopilotWeights ReadAutopilotWeights(const IniFile& file) {
    AutopilotWeights weights;
    for (const WeightKey& entry : kWeightKeys) {
        // The member's default-constructed value is passed as the fallback, which is how an absent
        // or unparsable key keeps its default.
        weights.*entry.field = file.ReadInteger(kSection, entry.key, weights.*entry.field);
    }
    return weights;
}

void WriteAutopilotWeights(IniFile& file, const AutopilotWeights& weights) {
    for (const WeightKey& entry : kWeightKeys) {
        // Each write replaces the key's value where it stands or adds it to the section, in table
        // order.
        file.WriteInteger(kSection, entry.key, weights.*entry.field);
    }
}

} // namespace orvelle
