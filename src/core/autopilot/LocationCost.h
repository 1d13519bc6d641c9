#pragma once

#include "core/autopilot/AutopilotWeights.h"
#include "core/autopilot/EntryCostGrid.h"
#include "core/autopilot/PathMap.h"

#include <cstdint>

// What entering a location costs the autopilot, and the route search's grid over a zone: grid
// cell (gx, gy) is the location (gx - 180, gy - 180), so a zone's grid runs 0..ZoneGridMax.
namespace orvelle {

class Location;
class Zone;

inline constexpr int32_t kZoneGridMax = 360;

// -1 for no location, a locked one or water without road; under a dome the dome weight alone;
// otherwise the road weight plus the terrain weight plus the monster (above level 5), radiation
// and clan teleport surcharges. A sum beyond the 32-bit range saturates rather than wraps.
int32_t LocationCost(const Location* location, const AutopilotWeights& weights);

// LocationCost of every location of the zone, over the zone's grid.
EntryCostGrid ZoneEntryCosts(const Zone& zone, const AutopilotWeights& weights);

GridPoint ZoneCell(const Location& location);
// None for a cell outside the zone.
Location* ZoneLocation(const Zone& zone, GridPoint cell);

// The search's cost function over a zone (none: nothing can be entered). The weights are
// copied; the direction of the step does not matter.
class LocationCostGrid {
public:
    LocationCostGrid(const Zone* zone, const AutopilotWeights& weights)
        : zone_(zone), weights_(weights) {}

    int32_t operator()(int32_t gx, int32_t gy, int32_t dir) const;

private:
    const Zone* zone_;
    AutopilotWeights weights_;
};

} // namespace orvelle
