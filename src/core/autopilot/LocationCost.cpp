/*
 * Turns zone locations into the entry costs the route search uses. LocationCost prices one
 * location. ZoneCostReckoner gives the same rules without branching and fills a whole
 * EntryCostGrid for a zone in one pass. LocationCostGrid instead asks LocationCost again on every
 * probe. ZoneCell and ZoneLocation convert between location coordinates and grid cells by shifting
 * by the zone's minimum coordinate.
 */
#include "core/autopilot/LocationCost.h"

#include "core/model/Location.h"
#include "core/model/Zone.h"

#include <algorithm>
#include <limits>

namespace orvelle {

int32_t LocationCost(const Location* location, const AutopilotWeights& weights) {
    // A locked location is closed before the dome test, so a locked dome stays closed.
    if (location == nullptr || location->Has(LocationFlag::Locked)) {
        return -1;
    }
    // Ground code 0 with road code 0 is closed whatever its flags.
    if (location->Ground() == 0 && location->RoadType() == 0) {
        return -1;
    }
    // The dome weight replaces the whole sum, so monsters and radiation under a dome add nothing.
    if (location->Has(LocationFlag::Dome)) {
        return weights.dome;
    }
    // Weights come from the settings file unchecked; 64 bits hold any sum of them.
    int64_t cost = location->RoadType() == 1   ? weights.path
                   : location->RoadType() == 2 ? weights.highway
                                               : weights.noRoad;
    // Only ground codes 1 and 5 have their own weights. For example, road 1 on ground 5 costs path
    // plus sand.
    cost += location->Ground() == 1   ? weights.grass
            : location->Ground() == 5 ? weights.sand
                                      : weights.ground;
    // Level 6 with a monster weight of 10 adds 60; level 5 adds nothing.
    if (location->MonsterLevel() > 5) {
        cost += int64_t{location->MonsterLevel()} * weights.monster;
    }
    if (location->Radiation() > 0) {
        cost += int64_t{location->Radiation()} * weights.radiation;
    }
    if (location->Has(LocationFlag::ClanTeleport)) {
        cost += weights.clanTeleport;
    }
    // A sum of 3000000000 comes back as 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

namespace {

// LocationCost over many locations: the road and terrain weights looked up by code and every
// surcharge added unconditionally (zero when it does not apply), so that no branch depends on
// the location.
class ZoneCostReckoner {
public:
    explicit ZoneCostReckoner(const AutopilotWeights& weights)
        : dome_(weights.dome), monster_(weights.monster), radiation_(weights.radiation),
          clanTeleport_(weights.clanTeleport) {
        // There are 256 entries per table, so codes 0..255 index them directly. Codes 1 and 2
        // (road) and 1 and 5 (ground) get their own weights, the rest the default, as in
        // LocationCost.
        for (size_t code = 0; code < 256; ++code) {
            road_[code] = code == 1 ? weights.path : code == 2 ? weights.highway : weights.noRoad;
            ground_[code] = code == 1 ? weights.grass : code == 5 ? weights.sand : weights.ground;
        }
    }

    int32_t operator()(const Location& location) const {
        const int16_t level = location.MonsterLevel();
        const int16_t radiation = location.Radiation();
        int64_t cost = road_[location.RoadType()] + ground_[location.Ground()];
        // Multiplied by the conditions rather than chosen, which compilers would branch on.
        cost += int64_t{level} * int64_t{level > 5} * monster_;
        // Negative radiation is multiplied by zero and adds nothing, matching LocationCost's test
        // for above 0.
        cost += int64_t{radiation} * int64_t{radiation > 0} * radiation_;
        cost += int64_t{location.Has(LocationFlag::ClanTeleport)} * clanTeleport_;
        cost = std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max());
        // The dome override comes after the sum and the closed test comes last, so a locked dome
        // still gives -1, as in LocationCost.
        cost = location.Has(LocationFlag::Dome) ? dome_ : cost;
        const bool closed = location.Has(LocationFlag::Locked) ||
                            (location.Ground() == 0 && location.RoadType() == 0);
        return closed ? -1 : static_cast<int32_t>(cost);
    }

private:
    int64_t road_[256];
    int64_t ground_[256];
    int64_t dome_;
    int64_t monster_;
    int64_t radiation_;
    int64_t clanTeleport_;
};

} // namespace

EntryCostGrid ZoneEntryCosts(const Zone& zone, const AutopilotWeights& weights) {
    static_assert(kZoneGridMax + 1 == Zone::kSide);
    const ZoneCostReckoner reckon(weights);
    EntryCostGrid costs(kZoneGridMax, kZoneGridMax);
    // Locations are held column by column, like the grid's cells.
    const Location* location = zone.Locations().data();
    // Columns are the outer loop and each Column span skips the ring cells, so the single location
    // pointer stays in step with the grid.
    for (int32_t gx = 0; gx <= kZoneGridMax; ++gx) {
        for (int32_t& cost : costs.Column(gx)) {
            cost = reckon(*location++);
        }
    }
    return costs;
}

// A location at the zone's minimum coordinate on both axes is cell (0, 0).
GridPoint ZoneCell(const Location& location) {
    return {location.X() - Zone::kMinCoord, location.Y() - Zone::kMinCoord};
}

Location* ZoneLocation(const Zone& zone, GridPoint cell) {
    return zone.LocationAt(cell.x + Zone::kMinCoord, cell.y + Zone::kMinCoord);
}

int32_t LocationCostGrid::operator()(int32_t gx, int32_t gy, int32_t /*dir*/) const {
    // Without a zone nothing can be entered. ZoneLocation's null for an outside cell also becomes
    // -1 through LocationCost.
    return zone_ == nullptr ? -1 : LocationCost(ZoneLocation(*zone_, {gx, gy}), weights_);
}

} // namespace orvelle
