#pragma once

#include <cstdint>

// The ten weights that turn a location into a route cost. Held by the main window, read from and
// written to the "autopilot-weights" section of the settings file; no control edits them.
namespace orvelle {

struct AutopilotWeights {
    int32_t Radiation = 4; // added per radiation unit
    int32_t Kupol = 20;    // whole cost of a location under a dome
    int32_t Highway = 50;  // base cost on a highway
    int32_t Path = 120;    // base cost on a path
    int32_t NoRoad = 180;  // base cost without road
    int32_t Ground = 20;   // terrain cost of the general terrains
    int32_t Grass = 40;    // terrain cost of grass
    int32_t Sand = 60;     // terrain cost of sand
    int32_t Tpk = 400;     // added for a clan teleport
    int32_t Monster = 60;  // added per monster level above 5

    bool operator==(const AutopilotWeights&) const = default;
};

} // namespace orvelle
