#pragma once

#include "core/autopilot/AutopilotWeights.h"
#include "core/settings/IniFile.h"

// The "autopilot-weights" section of the settings file, owned by the main window.
namespace orvelle {

// Keys that are absent or do not parse keep their defaults.
AutopilotWeights ReadAutopilotWeights(const IniFile& file);
// All ten keys in their fixed order, into the settings document.
void WriteAutopilotWeights(IniFile& file, const AutopilotWeights& weights);

} // namespace orvelle
