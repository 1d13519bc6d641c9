#include "autopilot/LocationCost.h"

#include "model/Location.h"
#include "model/Zone.h"

#include <algorithm>
#include <limits>

namespace orvelle {

int32_t LocationCost(const Location* location, const AutopilotWeights& weights) {
    if (location == nullptr || location->Locked()) {
        return -1;
    }
    if (location->Ground() == 0 && location->RoadType() == 0) {
        return -1;
    }
    if (location->Dome()) {
        return weights.Kupol;
    }
    // Weights come from the settings file unchecked; 64 bits hold any sum of them.
    int64_t cost = location->RoadType() == 1   ? weights.Path
                   : location->RoadType() == 2 ? weights.Highway
                                               : weights.NoRoad;
    cost += location->Ground() == 1   ? weights.Grass
            : location->Ground() == 5 ? weights.Sand
                                      : weights.Ground;
    if (location->MonsterLevel() > 5) {
        cost += int64_t{location->MonsterLevel()} * weights.Monster;
    }
    if (location->Radiation() > 0) {
        cost += int64_t{location->Radiation()} * weights.Radiation;
    }
    if (location->HasTpk()) {
        cost += weights.Tpk;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

GridPoint ZoneCell(const Location& location) {
    return {location.X() - Zone::MinCoord, location.Y() - Zone::MinCoord};
}

Location* ZoneLocation(const Zone& zone, GridPoint cell) {
    return zone.LocationAt(cell.X + Zone::MinCoord, cell.Y + Zone::MinCoord);
}

int32_t LocationCostGrid::operator()(int32_t gx, int32_t gy, int32_t /*dir*/) const {
    return zone_ == nullptr ? -1 : LocationCost(ZoneLocation(*zone_, {gx, gy}), weights_);
}

} // namespace orvelle
