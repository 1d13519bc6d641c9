#pragma once

#include <cstdint>

// A generated zone for looking at and timing the display: every kind of terrain, roads with
// automatic and manual forms, buildings, domes, monsters, radiation, flags, signs, update times,
// autopilot paths and portal ways, laid out the same way on every run.
namespace orvelle {

class Zone;

enum class DemoDensity {
    Pleasant, // about what a well-explored zone holds
    Busy,     // most locations carry most layers, for timing the worst case
};

// Fills a fresh zone; updates are dated back from now (seconds since 1970, local wall clock).
void FillDemoZone(Zone& zone, int64_t now, DemoDensity density = DemoDensity::Pleasant);

} // namespace orvelle
