/*
 * Changes a map in place into another player's view of the same world, drawing every change from
 * one seeded generator so that a seed reproduces the variant. Each location may be seen again:
 * SeeAgain rewrites its monsters and some other layers, and its update time moves. More rarely, a
 * location instead gets a sign and a note where it had none. Afterwards each zone gains one path
 * and one portal way.
 */
#include "mapgen/MapVariant.h"

#include "mapgen/SeededRandom.h"
#include "core/model/MapClasses.h"

#include <memory>
#include <string>

namespace orvelle {

namespace {

// What another look at the location saw.
void SeeAgain(Location& location, SeededRandom& random) {
    location.SetMonsterLevel(static_cast<int16_t>(random.Between(0, 40)));
    // Unlike in the generator, the monster value here may be 0.
    location.SetMonsters(static_cast<uint16_t>(random.Below(1024) << 1));
    if (random.ChancePercent(30)) {
        location.SetRadiation(static_cast<int16_t>(random.Between(0, 50)));
    }
    if (random.ChancePercent(10)) {
        location.SetRoadType(static_cast<uint8_t>(random.Below(3)));
    }
    if (random.ChancePercent(5)) {
        // This toggles the dome, so a location that had one loses it.
        location.Set(LocationFlag::Dome, !location.Has(LocationFlag::Dome));
    }
    if (random.ChancePercent(3)) {
        location.SetName("Seen " + std::to_string(random.Below(100)));
    }
}

} // namespace

void MakeMapVariant(Map& map, uint64_t seed, int perMille) {
    SeededRandom random(seed);
    for (Zone& zone : map.Zones()) {
        for (Location& location : zone.Locations()) {
            if (random.ChancePerMille(perMille)) {
                // An update time of -1 marks a location never updated; such locations start from a
                // fixed base instead.
                const int32_t before = location.Updated() == -1 ? 1262304000 : location.Updated();
                // when 0..79 moves the time 1..9,000,000 seconds later, 80..94 moves it earlier,
                // and 95..99 keeps it.
                const int when = random.Below(100);
                SeeAgain(location, random);
                // Mostly later; now and then earlier, or at the same time.
                location.SetUpdated(when < 80   ? before + random.Between(1, 9'000'000)
                                    : when < 95 ? before - random.Between(1, 9'000'000)
                                                : before);
            } else if (random.ChancePerMille(perMille / 20)) {
                // This chance is drawn only when the first one fails, at perMille / 20 rounded
                // down: 100 gives 5 per mille, and values below 20 give 0. Only a missing sign or
                // note is filled in.
                if (location.Sign() == 0) {
                    location.SetSign(static_cast<uint8_t>(random.Between(1, 8)));
                }
                if (location.Notes().empty()) {
                    location.SetNotes("note " + std::to_string(random.Below(1000)));
                }
            }
        }
        auto path = std::make_unique<AutopilotPath>("Their " + std::to_string(zone.Id()));
        for (int i = 0; i < 5; ++i) {
            path->Points().Add(std::make_unique<PathPoint>(
                *zone.LocationAt(random.Between(-180, 180), random.Between(-180, 180))));
        }
        zone.Paths().Add(std::move(path));
        auto way = std::make_unique<PortalWay>(zone);
        way->SetSource(zone.LocationAt(random.Between(-180, 180), random.Between(-180, 180)));
        // The target zone can be any zone of the map, including this one.
        way->SetTarget(map.Zones()[random.Below(map.Zones().Count())].LocationAt(
            random.Between(-180, 180), random.Between(-180, 180)));
        way->SetText("Their way");
        zone.PortalWays().Add(std::move(way));
    }
}

} // namespace orvelle
