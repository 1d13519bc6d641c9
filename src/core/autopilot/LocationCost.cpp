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
        return weights.kupol;
    }
    // Weights come from the settings file unchecked; 64 bits hold any sum of them.
    int64_t cost = location->RoadType() == 1   ? weights.path
                   : location->RoadType() == 2 ? weights.highway
                                               : weights.noRoad;
    cost += location->Ground() == 1   ? weights.grass
            : location->Ground() == 5 ? weights.sand
                                      : weights.ground;
    if (location->MonsterLevel() > 5) {
        cost += int64_t{location->MonsterLevel()} * weights.monster;
    }
    if (location->Radiation() > 0) {
        cost += int64_t{location->Radiation()} * weights.radiation;
    }
    if (location->HasTpk()) {
        cost += weights.tpk;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

GridPoint ZoneCell(const Location& location) {
    return {location.X() - Zone::kMinCoord, location.Y() - Zone::kMinCoord};
}

Location* ZoneLocation(const Zone& zone, GridPoint cell) {
    return zone.LocationAt(cell.x + Zone::kMinCoord, cell.y + Zone::kMinCoord);
}

int32_t LocationCostGrid::operator()(int32_t gx, int32_t gy, int32_t /*dir*/) const {
    return zone_ == nullptr ? -1 : LocationCost(ZoneLocation(*zone_, {gx, gy}), weights_);
}

} // namespace orvelle
