// The demo map ships with the program so that a first start shows a real map: it must read
// without a fault and hold every feature the program draws and edits.
#include "core/mapfile/MapFile.h"
#include "core/model/MapClasses.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace orvelle;

// Load problems arrive through the callback, so an empty list means the file read without
// complaint. Update ages are measured in seconds from the Unix epoch to the map's creation day.
TEST(DemoMap, ReadsAndHoldsEveryFeatureInEveryZone) {
    Map map;
    std::vector<std::string> messages;
    LoadMapFile(ORVELLE_DEMO_MAP, map,
                [&](std::string_view message) { messages.emplace_back(message); });
    EXPECT_TRUE(messages.empty());
    ASSERT_GE(map.Zones().Count(), 3);
    // The demo's update times count back from the day the map was made.
    const int64_t demoNow =
        (int64_t{map.Created().Days()} - Date::FromYmd(1970, 1, 1)->Days()) * 86400;

    std::set<int32_t> zoneIds;
    for (const Zone& zone : map.Zones()) {
        SCOPED_TRACE(zone.Name());
        zoneIds.insert(zone.Id());
        std::set<int> kinds, grounds, signs, monsterKinds;
        int domes = 0, radiation = 0, clans = 0, notes = 0, manualRoads = 0, autoRoads = 0;
        int recent = 0, old = 0, unknown = 0, locked = 0, quest = 0, clanTeleports = 0, marked = 0;
        for (const Location& location : zone.Locations()) {
            for (const Building& building : location.Buildings()) {
                kinds.insert(building.Kind());
            }
            grounds.insert(location.Ground());
            signs.insert(location.Sign());
            // Monsters() is a bitmask with bit k set for kind k, counting kinds from 1.
            for (int kind = 1; kind <= kMonsterKindCount; ++kind) {
                if (location.Monsters() & (1u << kind)) {
                    monsterKinds.insert(kind);
                }
            }
            domes += location.Has(LocationFlag::Dome);
            radiation += location.Radiation() > 0;
            clans += !location.Clan().empty();
            notes += !location.Notes().empty();
            locked += location.Has(LocationFlag::Locked);
            quest += location.Has(LocationFlag::Quest);
            clanTeleports += location.Has(LocationFlag::ClanTeleport);
            marked += location.Has(LocationFlag::ExportMark);
            // Each road counts as automatic or manual according to AutoRoadForm.
            if (location.RoadType() != kRoadTypeNone) {
                (location.AutoRoadForm() ? autoRoads : manualRoads) += 1;
            }
            // A negative age means the update time is unknown; 8 to 364 days is neither recent nor
            // old.
            const int days = location.DaysSinceUpdate(demoNow);
            if (days < 0) {
                ++unknown;
            } else if (days <= 7) {
                ++recent;
            } else if (days >= 365) {
                ++old;
            }
        }
        // Every building kind from kLowest to kHighest must occur in each zone, not merely
        // somewhere in the map.
        for (int kind = BuildingKind::kLowest; kind <= BuildingKind::kHighest; ++kind) {
            EXPECT_TRUE(kinds.count(kind)) << "building kind " << kind;
        }
        EXPECT_GE(grounds.size(), 5u);
        EXPECT_GE(signs.size(), 5u);
        EXPECT_GE(monsterKinds.size(), 4u);
        for (int count : {domes, radiation, clans, notes, manualRoads, autoRoads, recent, old,
                          unknown, locked, quest, clanTeleports, marked}) {
            EXPECT_GT(count, 0);
        }
        EXPECT_GE(zone.Paths().Count(), 2);
        EXPECT_GE(zone.Paths()[0].Points().Count(), 2);
        // Each portal way needs a target, and that target must lie in a different zone.
        for (const PortalWay& way : zone.PortalWays()) {
            ASSERT_NE(way.Target(), nullptr);
            EXPECT_NE(&way.Target()->ParentZone(), &zone) << "portal ways lead to other zones";
        }
    }
    // Zone ids are distinct: the set holds as many ids as there are zones.
    EXPECT_EQ(zoneIds.size(), static_cast<size_t>(map.Zones().Count()));
    int ways = 0;
    for (const Zone& zone : map.Zones()) {
        ways += zone.PortalWays().Count();
    }
    EXPECT_GT(ways, 0);
}

} // namespace
