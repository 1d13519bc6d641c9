#pragma once

#include <cstdint>

// The ten weights that turn a location into a route cost. Held by the main window, read from and
// written to the "autopilot-weights" section of the settings file; no control edits them.
namespace orvelle {

struct AutopilotWeights {
    int32_t radiation = 4;      // added per radiation unit
    int32_t dome = 20;          // whole cost of a location under a dome
    int32_t highway = 50;       // base cost on a highway
    int32_t path = 120;         // base cost on a path
    int32_t noRoad = 180;       // base cost without road
    int32_t ground = 20;        // terrain cost of the general terrains
    int32_t grass = 40;         // terrain cost of grass
    int32_t sand = 60;          // terrain cost of sand
    int32_t clanTeleport = 400; // added for a clan teleport
    int32_t monster = 60;       // added per monster level above 5

    bool operator==(const AutopilotWeights&) const = default;
};

} // namespace orvelle
