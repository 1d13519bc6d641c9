/*
 * Exercises the map model: the fixed grid of locations in a zone, location defaults and setters,
 * travel and day counts, building lists, portal ways, autopilot paths and their lists, map copies,
 * and straight-line segment times. A building change reaches its location's onChange, which by
 * default forwards to the zone's locationChanged. Path points and paths report through their path
 * list to the zone's pathsChanged. Portal ways report only on their own changed signal. Most tests
 * attach counting or recording listeners, change one thing, and check exactly which objects were
 * reported and how often.
 */
#include "core/model/MapClasses.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

// A map holding one zone, as the file reader leaves it.
struct MapWithZone {
    // Declared before zone, so the map already exists when zone's initializer adds a zone to it.
    Map map;
    Zone* zone;

    // Add returns the new zone's index, which is used to fetch the zone the list now owns.
    MapWithZone() : zone(&map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))]) {}
    // Dereferences without a check, so x and y must lie inside the grid, -180 to 180.
    Location& At(int x, int y) { return *zone->LocationAt(x, y); }
};

// Builds an unlisted path named "route" with one point per coordinate pair. Because the points are
// added before the path joins a list, those additions reach no listener.
std::unique_ptr<AutopilotPath> PathThrough(Zone& zone,
                                           std::initializer_list<std::pair<int, int>> xy) {
    auto path = std::make_unique<AutopilotPath>("route");
    for (auto [x, y] : xy) {
        path->Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(x, y)));
    }
    return path;
}

} // namespace

// Both bounds are inclusive on each axis. LocationAt returns null exactly where InRange is false,
// including for the most negative int.
TEST(Zone, LocationAtCoversExactlyTheGrid) {
    Zone zone(nullptr);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{-180, 180, true},  {180, -180, true}, {0, 0, true},
                          {-180, -180, true}, {181, 0, false},   {0, -181, false},
                          {-181, 0, false},   {0, 181, false},   {INT32_MIN, 0, false}};
    for (const Case& c : cases) {
        const Location* location = zone.LocationAt(c.x, c.y);
        ASSERT_EQ(location != nullptr, c.inside) << c.x << "," << c.y;
        EXPECT_EQ(Zone::InRange(c.x, c.y), c.inside);
        if (location != nullptr) {
            EXPECT_EQ(location->X(), c.x);
            EXPECT_EQ(location->Y(), c.y);
            EXPECT_EQ(&location->ParentZone(), &zone);
        }
    }
}

TEST(Zone, GridIsXMajorInCreationOrder) {
    Zone zone(nullptr);
    const auto locations = zone.Locations();
    // 361 values per axis, from -180 to 180: 361 * 361 = 130321 locations.
    ASSERT_EQ(locations.size(), 130321u);
    EXPECT_EQ(locations[0].X(), -180);
    EXPECT_EQ(locations[0].Y(), -180);
    EXPECT_EQ(locations[1].Y(), -179);
    // Index is (x + 180) * 361 + (y + 180), so index 361 starts the second x column and (180, 180)
    // lands at 360 * 361 + 360 = 130320.
    EXPECT_EQ(locations[361].X(), -179);
    EXPECT_EQ(locations[361].Y(), -180);
    EXPECT_EQ(&locations[130320], zone.LocationAt(180, 180));
    EXPECT_EQ(zone.Id(), 0);
    EXPECT_EQ(zone.Name(), "");
}

// Updated -1 marks a location never updated, which DaysSinceUpdate reports as -1. An empty
// building list has MaxKind -2.
TEST(Location, NewLocationHoldsTheDefaults) {
    Zone zone(nullptr);
    const Location& l = *zone.LocationAt(5, -7);
    EXPECT_TRUE(l.AutoRoadForm());
    EXPECT_EQ(l.Updated(), -1);
    EXPECT_EQ(l.Ground(), 0);
    EXPECT_EQ(l.RoadType(), 0);
    EXPECT_EQ(l.RoadForm(), 0);
    EXPECT_EQ(l.DaysSinceUpdate(), -1);
    EXPECT_EQ(l.TravelTime(), 180);
    EXPECT_FALSE(l.Has(LocationFlag::Unique) || l.Has(LocationFlag::Locked) ||
                 l.Has(LocationFlag::Dome) || l.Has(LocationFlag::Quest) ||
                 l.Has(LocationFlag::Protected) || l.Has(LocationFlag::ClanTeleport) ||
                 l.Has(LocationFlag::ExportMark) || l.HasPortal());
    EXPECT_EQ(l.Radiation(), 0);
    EXPECT_EQ(l.Monsters(), 0);
    EXPECT_EQ(l.MonsterLevel(), 0);
    EXPECT_EQ(l.Sign(), 0);
    EXPECT_EQ(l.Name(), "");
    EXPECT_EQ(l.Clan(), "");
    EXPECT_EQ(l.Notes(), "");
    EXPECT_EQ(l.Buildings().Count(), 0);
    EXPECT_EQ(l.Buildings().MaxKind(), -2);
}

// Every setter: a new value is stored and raises exactly one onChange; the same value again
// raises nothing.
TEST(Location, EverySetterStoresNotifiesOnceAndSkipsEqualValues) {
    // Captureless lambdas convert to these plain function pointers, so each case is a setter and a
    // matching check.
    struct Case {
        const char* name;
        void (*set)(Location&);
        bool (*stored)(const Location&);
    };
    // Every value differs from the location's default, so the first call must be a real change.
    const Case cases[] = {
        {"Unique", [](Location& l) { l.Set(LocationFlag::Unique, true); },
         [](const Location& l) { return l.Has(LocationFlag::Unique); }},
        {"Radiation", [](Location& l) { l.SetRadiation(-32768); },
         [](const Location& l) { return l.Radiation() == -32768; }},
        {"Locked", [](Location& l) { l.Set(LocationFlag::Locked, true); },
         [](const Location& l) { return l.Has(LocationFlag::Locked); }},
        {"Monsters", [](Location& l) { l.SetMonsters(0xFFFF); },
         [](const Location& l) { return l.Monsters() == 0xFFFF; }},
        {"MonsterLevel", [](Location& l) { l.SetMonsterLevel(32767); },
         [](const Location& l) { return l.MonsterLevel() == 32767; }},
        {"Notes", [](Location& l) { l.SetNotes("a\r\nb"); },
         [](const Location& l) { return l.Notes() == "a\r\nb"; }},
        {"Ground", [](Location& l) { l.SetGround(255); },
         [](const Location& l) { return l.Ground() == 255; }},
        {"RoadType", [](Location& l) { l.SetRoadType(3); },
         [](const Location& l) { return l.RoadType() == 3; }},
        {"AutoRoadForm", [](Location& l) { l.SetAutoRoadForm(false); },
         [](const Location& l) { return !l.AutoRoadForm(); }},
        {"Sign", [](Location& l) { l.SetSign(9); },
         [](const Location& l) { return l.Sign() == 9; }},
        {"Dome", [](Location& l) { l.Set(LocationFlag::Dome, true); },
         [](const Location& l) { return l.Has(LocationFlag::Dome); }},
        {"Quest", [](Location& l) { l.Set(LocationFlag::Quest, true); },
         [](const Location& l) { return l.Has(LocationFlag::Quest); }},
        {"Protected", [](Location& l) { l.Set(LocationFlag::Protected, true); },
         [](const Location& l) { return l.Has(LocationFlag::Protected); }},
        {"Name", [](Location& l) { l.SetName("\xCB\xE0\xE3\xE5\xF0\xFC"); },
         [](const Location& l) { return l.Name() == "\xCB\xE0\xE3\xE5\xF0\xFC"; }},
        {"Clan", [](Location& l) { l.SetClan("Clan"); },
         [](const Location& l) { return l.Clan() == "Clan"; }},
        {"ClanTeleport", [](Location& l) { l.Set(LocationFlag::ClanTeleport, true); },
         [](const Location& l) { return l.Has(LocationFlag::ClanTeleport); }},
        {"ExportMark", [](Location& l) { l.Set(LocationFlag::ExportMark, true); },
         [](const Location& l) { return l.Has(LocationFlag::ExportMark); }},
        {"Updated", [](Location& l) { l.SetUpdated(0); },
         [](const Location& l) { return l.Updated() == 0; }},
    };
    // A fresh map per case keeps each case's reports apart.
    for (const Case& c : cases) {
        MapWithZone m;
        std::vector<Location*> reported;
        auto record = [&reported](Location& l) { reported.push_back(&l); };
        const Connection locationListener = m.zone->locationChanged.Connect(record);
        Location& l = m.At(10, 20);
        c.set(l);
        EXPECT_TRUE(c.stored(l)) << c.name;
        EXPECT_EQ(reported, std::vector<Location*>{&l}) << c.name;
        // Setting the same value a second time must raise nothing.
        c.set(l);
        EXPECT_EQ(reported.size(), 1u) << c.name;
    }
}

// While AutoRoadForm is on, SetRoadForm neither stores nor notifies. Afterwards two changes
// arrive: switching automatic off and the new form.
TEST(Location, SetRoadFormIsIgnoredWhileTheFormIsAutomatic) {
    MapWithZone m;
    int changes = 0;
    const Connection locationListener =
        m.zone->locationChanged.Connect([&changes](Location&) { ++changes; });
    Location& l = m.At(0, 0);
    l.SetRoadType(kRoadTypeHighway);
    changes = 0;
    l.SetRoadForm(0x5A);
    EXPECT_EQ(l.RoadForm(), 0);
    EXPECT_EQ(changes, 0);
    l.SetAutoRoadForm(false);
    l.SetRoadForm(0x5A);
    EXPECT_EQ(l.RoadForm(), 0x5A);
    EXPECT_EQ(changes, 2);
}

// Road type 1 takes 120 s, type 2 takes 60 s, and types 3 and 255 take the roadless 180 s. A dome
// cuts each to a third, for example 120 to 40.
TEST(Location, TravelTimeByRoadAndDome) {
    struct Case {
        uint8_t roadType;
        bool dome;
        int seconds;
    };
    const Case cases[] = {{0, false, 180}, {0, true, 60},  {1, false, 120},
                          {1, true, 40},   {2, false, 60}, {2, true, 20},
                          {3, false, 180}, {3, true, 60},  {255, false, 180}};
    Zone zone(nullptr);
    Location& l = *zone.LocationAt(0, 0);
    for (const Case& c : cases) {
        l.SetRoadType(c.roadType);
        l.Set(LocationFlag::Dome, c.dome);
        EXPECT_EQ(l.TravelTime(), c.seconds) << int(c.roadType) << " " << c.dome;
    }
}

// Counts whole days in the absolute difference: 86399 s is 0 days and 86400 s is 1. Only -1 means
// never updated, so -2 is a real time one day before -2 + 86400. The last case spans 2^32 - 1 s,
// which is 49710 days and needs 64-bit arithmetic.
TEST(Location, DaysSinceUpdateCountsWholeDaysEitherWay) {
    struct Case {
        int32_t updated;
        int64_t now;
        int days;
    };
    const int32_t t = 1262304000;
    const Case cases[] = {
        {-1, t, -1},
        {t, t, 0},
        {t, t + 86399, 0},
        {t, t + 86400, 1},
        {t, t + 10 * 86400 + 5, 10},
        {t, t - 86400, 1}, // an update in the future counts like one in the past
        {t, t - 86399, 0},
        {-2, INT64_C(-2) + 86400, 1},
        {INT32_MIN, INT32_MAX, static_cast<int>(((INT64_C(1) << 32) - 1) / 86400)},
    };
    Zone zone(nullptr);
    Location& l = *zone.LocationAt(0, 0);
    for (const Case& c : cases) {
        l.SetUpdated(c.updated);
        EXPECT_EQ(l.DaysSinceUpdate(c.now), c.days) << c.updated << " " << c.now;
    }
}

// Without an argument the day count is taken against LocalWallClockSeconds; three days and a
// minute back counts as 3.
TEST(Location, DaysSinceUpdateUsesTheLocalWallClock) {
    Zone zone(nullptr);
    Location& l = *zone.LocationAt(0, 0);
    l.SetUpdated(static_cast<int32_t>(LocalWallClockSeconds() - 3 * 86400 - 60));
    EXPECT_EQ(l.DaysSinceUpdate(), 3);
}

// Adding the portal reports the location once and makes HasPortal true, since it follows the
// building list.
TEST(Location, BuildingChangesReachTheZone) {
    MapWithZone m;
    std::vector<Location*> reported;
    const Connection locationListener =
        m.zone->locationChanged.Connect([&reported](Location& l) { reported.push_back(&l); });
    Location& l = m.At(-3, 4);
    l.MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kPortal, 11));
    EXPECT_EQ(reported, std::vector<Location*>{&l});
    EXPECT_TRUE(l.HasPortal());

    l.MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kMine, 17));
    l.MutableBuildings().Clear();
    // One report for the first add, one for the mine, then two from clearing both buildings.
    EXPECT_EQ(reported.size(), 4u); // one add, then one per building cleared
    EXPECT_FALSE(l.HasPortal());
}

// A location's onChange starts out holding the zone's forwarder; any replacement cuts the zone off
// until the saved forwarder is put back.
TEST(Location, OnChangeCanBeRebound) {
    MapWithZone m;
    int zoneChanges = 0;
    const Connection locationListener =
        m.zone->locationChanged.Connect([&zoneChanges](Location&) { ++zoneChanges; });
    Location& l = m.At(1, 1);
    const auto zoneListener = l.onChange.Get();
    EXPECT_TRUE(l.onChange);

    std::vector<Location*> own;
    l.onChange = [&own](Location& sender) { own.push_back(&sender); };
    l.Set(LocationFlag::Dome, true);
    EXPECT_EQ(own, std::vector<Location*>{&l});
    EXPECT_EQ(zoneChanges, 0);

    l.onChange = nullptr;
    EXPECT_FALSE(l.onChange);
    l.Set(LocationFlag::Dome, false);
    EXPECT_EQ(own.size(), 1u);

    l.onChange = zoneListener;
    l.Set(LocationFlag::Dome, true);
    EXPECT_EQ(zoneChanges, 1);
    EXPECT_EQ(&l.ParentZone(), m.zone); // the back reference survives every rebinding
}

// A location stores neither its coordinates nor its zone: both follow from where it lies.
TEST(Zone, EveryLocationKnowsItsPlaceAndZone) {
    Map map;
    Zone& first = map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
    map.Zones().Add(std::make_unique<Zone>(&map));
    const std::unique_ptr<Map> copy = map.Copy();
    for (const Zone* zone : {&first, &map.Zones()[1], &copy->Zones()[0], &copy->Zones()[1]}) {
        int misplaced = 0;
        for (const Location& location : zone->Locations()) {
            // Each comparison adds 1 when a location is found elsewhere or under another zone.
            misplaced += zone->LocationAt(location.X(), location.Y()) != &location ||
                         &location.ParentZone() != zone;
        }
        EXPECT_EQ(misplaced, 0);
    }
}

// Texts and buildings are kept by the zone; a copy's belong to the copy's locations.
TEST(Map, CopiedTextsAndBuildingsReportFromTheCopy) {
    MapWithZone m;
    m.At(3, 4).SetName("north");
    m.At(3, 4).MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kMine, 17));
    m.At(-5, 6).SetNotes("notes");
    m.At(7, 7).SetClan("clan");
    std::vector<const Location*> originalHeard;
    const Connection locationListener = m.zone->locationChanged.Connect(
        [&originalHeard](Location& l) { originalHeard.push_back(&l); });

    // The copy is made before its listener attaches, so only later edits of the copy are recorded.
    const std::unique_ptr<Map> copy = m.map.Copy();
    Zone& twin = copy->Zones()[0];
    std::vector<const Location*> copyHeard;
    const Connection twinListener =
        twin.locationChanged.Connect([&copyHeard](Location& l) { copyHeard.push_back(&l); });
    Location& twinMine = *twin.LocationAt(3, 4);
    EXPECT_EQ(twinMine.Name(), "north");
    EXPECT_EQ(twin.LocationAt(-5, 6)->Notes(), "notes");
    ASSERT_EQ(twinMine.Buildings().Count(), 1);
    EXPECT_EQ(twinMine.Buildings()[0].TypeCode(), 17);
    // Clearing the copy's building and clan reports only the copy's locations, and the original
    // keeps its building.
    twinMine.MutableBuildings().Clear();
    twin.LocationAt(7, 7)->SetClan("");
    EXPECT_EQ(copyHeard, (std::vector<const Location*>{&twinMine, twin.LocationAt(7, 7)}));
    EXPECT_TRUE(originalHeard.empty());
    EXPECT_EQ(m.At(3, 4).Buildings().Count(), 1);

    // Into a map whose zone holds more texts than the source's: the rest are dropped silently.
    MapWithZone small;
    small.At(0, 1).SetName("only");
    copyHeard.clear();
    // Overwrites the copy with the small map's contents without raising any location event. Texts
    // and buildings the small map lacks end up empty in the copy.
    small.map.CopyInto(*copy);
    EXPECT_TRUE(copyHeard.empty());
    EXPECT_EQ(twin.LocationAt(0, 1)->Name(), "only");
    EXPECT_EQ(twinMine.Name(), "");
    EXPECT_EQ(twinMine.Buildings().Count(), 0);
    EXPECT_EQ(twin.LocationAt(-5, 6)->Notes(), "");
    // After CopyInto, a building added in the copy still reaches the copy's zone.
    twin.LocationAt(0, 1)->MutableBuildings().Add(std::make_unique<Building>(1, 51));
    EXPECT_EQ(copyHeard, std::vector<const Location*>{twin.LocationAt(0, 1)});
}

// Repeating a name or id is not a change, so four calls give two events.
TEST(Zone, NameAndIdRaiseTheZoneEventOnNewValues) {
    MapWithZone m;
    int changes = 0;
    const Connection zoneListener = m.zone->changed.Connect([&changes](Zone&) { ++changes; });
    m.zone->SetName("North");
    m.zone->SetName("North");
    m.zone->SetId(-7);
    m.zone->SetId(-7);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(m.zone->Name(), "North");
    EXPECT_EQ(m.zone->Id(), -7);
}

// Every setter: a new value is stored and raises exactly one change; the same value again
// raises nothing. No change of a way reaches its zone, which reports what changes the map.
TEST(PortalWay, EverySetterStoresNotifiesOnceAndNeverReachesTheZone) {
    {
        // A new way has no ends, zero cost and share, and empty texts.
        Zone zone(nullptr);
        const PortalWay fresh(zone);
        EXPECT_EQ(fresh.Target(), nullptr);
        EXPECT_EQ(fresh.Source(), nullptr);
        EXPECT_EQ(fresh.Cost(), 0.0f);
        EXPECT_EQ(fresh.SharePercent(), 0);
        EXPECT_EQ(fresh.Text(), "");
        EXPECT_EQ(fresh.ShareName(), "");
    }
    struct Case {
        const char* name;
        void (*set)(PortalWay&, Zone&);
        bool (*stored)(const PortalWay&, Zone&);
    };
    const Case cases[] = {
        {"Target", [](PortalWay& w, Zone& z) { w.SetTarget(z.LocationAt(1, 2)); },
         [](const PortalWay& w, Zone& z) { return w.Target() == z.LocationAt(1, 2); }},
        {"Source", [](PortalWay& w, Zone& z) { w.SetSource(z.LocationAt(3, 4)); },
         [](const PortalWay& w, Zone& z) { return w.Source() == z.LocationAt(3, 4); }},
        {"Text", [](PortalWay& w, Zone&) { w.SetText("to the east"); },
         [](const PortalWay& w, Zone&) { return w.Text() == "to the east"; }},
        {"ShareName", [](PortalWay& w, Zone&) { w.SetShareName("share"); },
         [](const PortalWay& w, Zone&) { return w.ShareName() == "share"; }},
        {"SharePercent", [](PortalWay& w, Zone&) { w.SetSharePercent(15); },
         [](const PortalWay& w, Zone&) { return w.SharePercent() == 15; }},
        {"Cost", [](PortalWay& w, Zone&) { w.SetCost(2.5f); },
         [](const PortalWay& w, Zone&) { return w.Cost() == 2.5f; }},
    };
    for (const Case& c : cases) {
        MapWithZone m;
        int zoneEvents = 0;
        const Connection locationListener =
            m.zone->locationChanged.Connect([&zoneEvents](Location&) { ++zoneEvents; });
        const Connection zoneListener =
            m.zone->changed.Connect([&zoneEvents](Zone&) { ++zoneEvents; });
        const Connection pathsListener =
            m.zone->pathsChanged.Connect([&zoneEvents](AutopilotPathList&) { ++zoneEvents; });
        PortalWay& w =
            m.zone->PortalWays()[m.zone->PortalWays().Add(std::make_unique<PortalWay>(*m.zone))];
        std::vector<PortalWay*> reported;
        const Connection wayListener =
            w.changed.Connect([&reported](PortalWay& way) { reported.push_back(&way); });
        // Each case's value must differ from the default, or the first set would test nothing.
        EXPECT_FALSE(c.stored(w, *m.zone)) << c.name << " holds the value before it is set";
        c.set(w, *m.zone);
        EXPECT_TRUE(c.stored(w, *m.zone)) << c.name;
        EXPECT_EQ(reported, std::vector<PortalWay*>{&w}) << c.name;
        c.set(w, *m.zone);
        EXPECT_EQ(reported.size(), 1u) << c.name;
        // Neither the zone's location, zone nor path signals heard any way change.
        EXPECT_EQ(zoneEvents, 0) << c.name;
        EXPECT_EQ(&w.ParentZone(), m.zone);
    }
}

// MaxKind only rises through Add; Delete and Clear leave it at the highest kind seen.
TEST(BuildingList, MaxKindRisesThroughAddOnly) {
    BuildingList list;
    EXPECT_EQ(list.MaxKind(), -2);
    std::vector<int> seenMaxKinds;
    list.onChange = [&seenMaxKinds](BuildingList& l) { seenMaxKinds.push_back(l.MaxKind()); };
    list.Add(std::make_unique<Building>(3, 10));
    list.Add(std::make_unique<Building>(-1, 9));
    EXPECT_EQ(list.Add(std::make_unique<Building>(5, 11)), 2);
    EXPECT_EQ(list.MaxKind(), 5);
    list.Delete(2);
    EXPECT_EQ(list.MaxKind(), 5);
    list.Clear();
    EXPECT_EQ(list.MaxKind(), 5);
    // Each insertion is reported before MaxKind takes the new kind.
    EXPECT_EQ(seenMaxKinds, (std::vector<int>{-2, 3, 3, 5, 5, 5}));

    BuildingList negative;
    negative.Add(std::make_unique<Building>(-128, 0));
    negative.Add(std::make_unique<Building>(-1, 0));
    // -1 beats -128 only under signed comparison.
    EXPECT_EQ(negative.MaxKind(), -1); // the comparison is signed
}

TEST(Building, SetNameNotifiesOnNewTextsOnly) {
    Building building(BuildingKind::kMine, 17);
    int changes = 0;
    building.onChange = [&changes](Building&) { ++changes; };
    // The empty text equals the new building's name, so only the first text and the one ending in
    // a different byte count.
    building.SetName("");
    building.SetName("\xD8\xE0\xF5\xF2\xE0");
    building.SetName("\xD8\xE0\xF5\xF2\xE0");
    building.SetName("\xD8\xE0\xF5\xF2\xE1"); // differs in the last byte only
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(building.Kind(), BuildingKind::kMine);
    EXPECT_EQ(building.TypeCode(), 17);
}

TEST(Zone, TearingAZoneDownReachesNoListener) {
    Map map;
    auto zone = std::make_unique<Zone>(&map);
    int heard = 0;
    const Connection locationListener =
        zone->locationChanged.Connect([&heard](Location&) { ++heard; });
    const Connection pathsListener =
        zone->pathsChanged.Connect([&heard](AutopilotPathList&) { ++heard; });
    Location& withBuildings = *zone->LocationAt(0, 0);
    withBuildings.MutableBuildings().Add(std::make_unique<Building>(1, 51));
    withBuildings.MutableBuildings().Add(std::make_unique<Building>(2, 17));
    Location& ownListener = *zone->LocationAt(1, 0);
    ownListener.onChange = [&heard](Location&) { ++heard; };
    ownListener.MutableBuildings().Add(std::make_unique<Building>(1, 51));
    zone->Paths().Add(PathThrough(*zone, {{0, 0}, {1, 0}}));
    heard = 0;
    // Tearing down a zone with buildings, a rebound location listener and a path must reach none
    // of them.
    zone.reset();
    EXPECT_EQ(heard, 0);
}

// An unlisted path has no list to report to, so clearing its points and destroying it stay silent.
TEST(AutopilotPath, PathOutsideAnyListReportsToNobodyAndTearsDownSafely) {
    MapWithZone m;
    int heard = 0;
    const Connection pathsListener =
        m.zone->pathsChanged.Connect([&heard](AutopilotPathList&) { ++heard; });
    auto path = PathThrough(*m.zone, {{0, 0}, {0, 1}});
    path->Points().Clear();
    path.reset();
    EXPECT_EQ(heard, 0);
}

TEST(Map, NewMapIsEmptyWithTheZeroDate) {
    Map map;
    EXPECT_EQ(map.Zones().Count(), 0);
    EXPECT_EQ(map.Creator(), "");
    EXPECT_EQ(map.Created().Text(), "30.12.1899");
}

// Two adds give counts 1 and 2. A path added inside a zone does not touch the zone list. Clear
// then reports once per zone removed, giving 1 and 0.
TEST(ZoneList, ReportsEachZoneAddedAndRemoved) {
    Map map;
    std::vector<int> counts;
    const Connection zonesListener =
        map.Zones().changed.Connect([&counts](ZoneList& list) { counts.push_back(list.Count()); });
    Zone* first = &map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
    EXPECT_EQ(map.Zones().Add(std::make_unique<Zone>(&map)), 1);
    EXPECT_EQ(map.Zones().IndexOf(first), 0);
    first->Paths().Add(PathThrough(*first, {{0, 0}, {1, 1}}));
    map.Zones().Clear();
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
}

TEST(Zone, PathChangesReachTheZone) {
    MapWithZone m;
    std::vector<AutopilotPathList*> reported;
    const Connection pathsListener = m.zone->pathsChanged.Connect(
        [&reported](AutopilotPathList& list) { reported.push_back(&list); });
    AutopilotPathList& paths = m.zone->Paths();
    // Only the path's arrival is heard, not its two earlier points.
    paths.Add(PathThrough(*m.zone, {{0, 0}, {1, 1}})); // points added before the path: unheard
    EXPECT_EQ(reported.size(), 1u);

    AutopilotPath& path = paths[0];
    path.Points().Add(std::make_unique<PathPoint>(m.At(2, 2)));
    EXPECT_EQ(reported.size(), 2u);
    path.SetName("renamed");
    path.SetName("renamed");
    EXPECT_EQ(reported.size(), 3u); // a new name only
    // The path holds three points by now, so three reports follow, taking the total from 3 to 6.
    path.Points().Clear();          // one report per point released
    EXPECT_EQ(reported.size(), 6u);
    EXPECT_EQ(reported.back(), &paths);
}

// Removing the three-point path gives three point-release reports and then the removal. All four
// see Count 1 because the path left the list first.
TEST(AutopilotPathList, RemovingAPathReportsEachPointReleasedThenTheRemoval) {
    MapWithZone m;
    AutopilotPathList& paths = m.zone->Paths();
    paths.Add(PathThrough(*m.zone, {{0, 0}}));
    paths.Add(PathThrough(*m.zone, {{0, 0}, {1, 0}, {2, 0}}));
    std::vector<int> pathCounts;
    const Connection pathsListener = paths.changed.Connect(
        [&pathCounts](AutopilotPathList& list) { pathCounts.push_back(list.Count()); });
    EXPECT_EQ(paths.Remove(&paths[1]), 1);
    // The path has left the list before it is torn down.
    EXPECT_EQ(pathCounts, (std::vector<int>{1, 1, 1, 1}));
    AutopilotPath stray("stray");
    // A path not in the list gives -1 and no report.
    EXPECT_EQ(paths.Remove(&stray), -1);
    EXPECT_EQ(pathCounts.size(), 4u);
}

// After Insert, the path's own point additions reach the list. An index past the end throws
// out_of_range and leaves both list and listeners untouched.
TEST(AutopilotPathList, InsertBindsThePathAndPlacesIt) {
    MapWithZone m;
    AutopilotPathList& paths = m.zone->Paths();
    paths.Add(PathThrough(*m.zone, {{0, 0}}));
    int changes = 0;
    const Connection pathsListener =
        paths.changed.Connect([&changes](AutopilotPathList&) { ++changes; });
    auto first = std::make_unique<AutopilotPath>("first");
    AutopilotPath* inserted = first.get();
    paths.Insert(0, std::move(first));
    EXPECT_EQ(&paths[0], inserted);
    EXPECT_EQ(changes, 1);
    inserted->Points().Add(std::make_unique<PathPoint>(m.At(0, 0)));
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(paths.Insert(3, std::make_unique<AutopilotPath>("x")), std::out_of_range);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(paths.Count(), 2);
}

// The zone, a second listener of the list and one of the path itself all hear; a listener that
// removes and adds paths while it is told leaves every remaining path heard exactly once.
TEST(AutopilotPathList, ListenersMayReshapeTheListWhileTheyAreTold) {
    MapWithZone m;
    AutopilotPathList& paths = m.zone->Paths();
    paths.Add(PathThrough(*m.zone, {{0, 0}}));
    paths.Add(PathThrough(*m.zone, {{1, 0}}));
    AutopilotPath& first = paths[0];
    int zoneHeard = 0;
    const Connection zoneListener =
        m.zone->pathsChanged.Connect([&zoneHeard](AutopilotPathList&) { ++zoneHeard; });
    int heard = 0;
    // On its first notice only, this listener deletes the second path and adds a new one,
    // reshaping the list mid-report.
    const Connection reshaper = paths.changed.Connect([&heard](AutopilotPathList& list) {
        if (++heard == 1) {
            list.Delete(1);
            list.Add(std::make_unique<AutopilotPath>("added"));
        }
    });
    int firstHeard = 0;
    const Connection pathListener =
        first.changed.Connect([&firstHeard](AutopilotPath&) { ++firstHeard; });

    first.SetName("renamed");
    // The rename, the removed path's point and the path itself, the addition.
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(zoneHeard, 4);
    EXPECT_EQ(firstHeard, 1);
    ASSERT_EQ(paths.Count(), 2);
    EXPECT_EQ(paths[1].Name(), "added");
    // Renaming the added path reaches the list, so Add bound it; with the second rename of first
    // this gives six.
    paths[1].SetName("added and renamed");
    first.SetName("renamed again");
    EXPECT_EQ(heard, 6);
    EXPECT_EQ(zoneHeard, 6);
    EXPECT_EQ(firstHeard, 2);
    // The first path still has two listeners, one of them the test's, after the reshaping.
    EXPECT_EQ(first.changed.ListenerCount(), 2u);
}

// Last is null on an empty list, Insert shifts later points up, and Remove returns the removed
// point's former index. Indexing outside 0 to Count - 1 throws out_of_range.
TEST(PathPointList, InsertIndexOfRemoveAndLast) {
    MapWithZone m;
    AutopilotPath path("p");
    PathPointList& points = path.Points();
    EXPECT_EQ(points.Last(), nullptr);
    points.Add(std::make_unique<PathPoint>(m.At(0, 0)));
    points.Add(std::make_unique<PathPoint>(m.At(1, 0)));
    PathPoint* formerFirst = &points[0];
    points.Insert(0, std::make_unique<PathPoint>(m.At(5, 5)));
    EXPECT_EQ(points[0].Place().X(), 5);
    EXPECT_EQ(points.IndexOf(formerFirst), 1);
    EXPECT_EQ(points.Last()->Place().X(), 1);
    EXPECT_EQ(points.Remove(formerFirst), 1);
    EXPECT_EQ(points.IndexOf(formerFirst), -1);
    EXPECT_EQ(points.Count(), 2);
    EXPECT_THROW(points[2], std::out_of_range);
    EXPECT_THROW(points[-1], std::out_of_range);
}

// Steps sum each segment's larger axis distance: (0,0)-(3,1)-(3,5) is 3 + 4 = 7. Only the road at
// (2,0) changes a time, to 60 s, when a segment enters it.
TEST(AutopilotPath, StepsDurationAndText) {
    MapWithZone m;
    m.At(2, 0).SetRoadType(kRoadTypeHighway);
    struct Case {
        std::vector<std::pair<int, int>> points;
        int steps;
        int duration;
        std::string text;
    };
    const Case cases[] = {
        {{}, 0, 0, ""},
        {{{3, -2}}, 0, 0, "3,-2\r\n"},
        {{{3, -2}, {4, -2}}, 1, 180, "3,-2\r\n4,-2\r\n"},
        {{{0, 0}, {3, 1}, {3, 5}}, 7, 7 * 180, "0,0\r\n3,1\r\n3,5\r\n"},
        {{{0, 0}, {2, 0}}, 2, 180 + 60, "0,0\r\n2,0\r\n"},
        {{{2, 0}, {0, 0}}, 2, 360, "2,0\r\n0,0\r\n"}, // the start does not count
    };
    for (const Case& c : cases) {
        AutopilotPath path("p");
        for (auto [x, y] : c.points) {
            path.Points().Add(std::make_unique<PathPoint>(m.At(x, y)));
        }
        EXPECT_EQ(path.Steps(), c.steps);
        EXPECT_EQ(path.Duration(), c.duration);
        std::string text = "head:";
        // PointsText appends one "x,y" line with CRLF per point to the given text and keeps what
        // was already there.
        path.PointsText(text);
        EXPECT_EQ(text, "head:" + c.text);
        EXPECT_EQ(path.Name(), "p");
        EXPECT_EQ(path.Color(), (Color{1, 0, 0, 1}));
    }
}

// Walks one cell per step along the longer axis and rounds the other coordinate, halves to the
// even neighbour: 0.5 goes to 0, 1.5 to 2 and -1.5 to -2. Every entered cell, the end included,
// adds its time.
TEST(SegmentTime, WalksTheRoundedStraightLine) {
    MapWithZone m;
    // Cells on the walks get distinct times, so a wrongly rounded step shows in the sum.
    m.At(0, 0).SetRoadType(kRoadTypeHighway); // the start never counts
    m.At(0, 1).SetRoadType(kRoadTypeHighway);
    m.At(1, 2).SetRoadType(kRoadTypePath);
    m.At(2, 1).SetRoadType(kRoadTypePath);
    m.At(-2, 1).SetRoadType(kRoadTypeHighway);
    m.At(9, 9).SetRoadType(kRoadTypeHighway);
    struct Case {
        int ax, ay, bx, by;
        int seconds;
    };
    // Roadless cells cost 180 s, the highway cells 60 s and the path cells 120 s. The diagonal's
    // 360 steps at 180 s lose 120 s at each highway it crosses.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {5, 5, 7, 5, 360},
        {7, 9, 9, 9, 180 + 60},        // the end counts
        {0, 0, 1, 2, 60 + 120},        // (0.5, 1) -> (0, 1), then (1, 2)
        {1, 0, 0, 2, 60 + 180},        // (0.5, 1) -> (0, 1)
        {1, 0, 2, 2, 120 + 180},       // (1.5, 1) -> (2, 1)
        {-2, 0, -1, 2, 60 + 180},      // (-1.5, 1) -> (-2, 1)
        {0, 0, 3, 1, 180 + 120 + 180}, // (1, 0.33) -> (1, 0), (2, 0.67) -> (2, 1), (3, 1)
        {-180, -180, 180, 180, 360 * 180 - 180 + 60 - 180 + 60}, // crosses (0, 0) and (9, 9)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentTime(m.At(c.ax, c.ay), m.At(c.bx, c.by)), c.seconds)
            << c.ax << "," << c.ay << " -> " << c.bx << "," << c.by;
    }
}
