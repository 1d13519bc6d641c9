// Merging another map into the document's: the rules case by case, what a merge of generated maps
// keeps, the undo step and its memory, and settling conflicts.
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "mapgen/MapGenerator.h"
#include "mapgen/MapVariant.h"
#include "core/merge/MergeReport.h"
#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"
#include "support/MapFileSupport.h"
#include "support/ModelFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvelle;
using namespace orvelle::test;

namespace {

// The building's kind is derived from the type code stored with it.
void AddBuilding(Location& location, int32_t typeCode, std::string_view name) {
    auto building = std::make_unique<Building>(KindFromTypeCode(typeCode), typeCode);
    building->SetName(name);
    location.MutableBuildings().Add(std::move(building));
}

// Coordinates are looked up in each zone, so the way can cross from one zone into the other.
void AddWay(Zone& from, int x, int y, Zone& to, int tx, int ty, std::string_view text) {
    auto way = std::make_unique<PortalWay>(from);
    way->SetSource(from.LocationAt(x, y));
    way->SetTarget(to.LocationAt(tx, ty));
    way->SetText(text);
    from.PortalWays().Add(std::move(way));
}

// A trail seen at 100 whose automatic form was worked out from neighbours elsewhere.
void SeenTrail(Location& location, uint8_t form) {
    location.SetUpdated(100);
    location.SetRoadType(kRoadTypePath);
    // Writing roadForm through Fields and RestoreFields plants a form that no neighbour in this
    // map produced.
    LocationFields fields = location.Fields();
    fields.roadForm = form;
    location.RestoreFields(fields);
}

// Report entry texts in order, so whole reports can be compared at once.
std::vector<std::string> Lines(const MergeReport& report) {
    std::vector<std::string> lines;
    for (const MergeEntry& entry : report.Entries()) {
        lines.push_back(entry.Text());
    }
    return lines;
}

// My map of one zone "Альфа" (id 7) in the document, and theirs of the same zone.
class MergeTest : public testing::Test {
protected:
    // Members are initialized in declaration order, document_ before mine_ and their_ before
    // theirs_, which these initializers rely on.
    MergeTest()
        : mine_(AddZone(document_.EditedMap(), 7, "Альфа")), theirs_(AddZone(their_, 7, "")) {
        // A creator on my side lets tests check that a merge keeps it.
        document_.EditedMap().SetCreator("me");
    }

    // Clearing the history first makes the merge the only undo step.
    const MergeReport& Merge() {
        document_.ResetHistory();
        return document_.Merge(their_, "their.qmap");
    }

    MapDocument document_;
    Zone& mine_;
    Map their_;
    Zone& theirs_;
};

// One merge rule: setups for my location and their location at (1, 2), checks on the merged
// location, the expected takenAsNewer and keptAsNewer totals, and the report lines.
struct RuleCase {
    const char* rule;
    void (*mine)(Location&);
    void (*theirs)(Location&);
    void (*expect)(const Location& merged);
    int taken;
    int kept;
    std::vector<std::string> listed;
};

} // namespace

TEST_F(MergeTest, EachRuleDecidesItsPartOfALocation) {
    const RuleCase cases[] = {
        {"their newer observation is taken whole, my annotations stay",
         [](Location& l) {
             // My time 100 is older than their 200, so their observation replaces mine: level,
             // dome, name, clan and buildings.
             l.SetUpdated(100);
             l.SetMonsterLevel(3);
             l.SetName("Old");
             l.SetSign(2);
             l.SetNotes("mine");
             l.Set(LocationFlag::ExportMark, true);
         },
         [](Location& l) {
             l.SetUpdated(200);
             l.SetMonsterLevel(5);
             l.Set(LocationFlag::Dome, true);
             l.SetName("New");
             l.SetClan("C");
             AddBuilding(l, 51, "Gate");
         },
         [](const Location& l) {
             EXPECT_EQ(l.Updated(), 200);
             EXPECT_EQ(l.MonsterLevel(), 5);
             EXPECT_TRUE(l.Has(LocationFlag::Dome));
             EXPECT_EQ(l.Name(), "New");
             EXPECT_EQ(l.Clan(), "C");
             ASSERT_EQ(l.Buildings().Count(), 1);
             EXPECT_EQ(l.Buildings()[0].Name(), "Gate");
             // Sign, notes and the export mark count as annotations and stay mine even though the
             // rest was taken.
             EXPECT_EQ(l.Sign(), 2);
             EXPECT_EQ(l.Notes(), "mine");
             EXPECT_TRUE(l.Has(LocationFlag::ExportMark));
         },
         1,
         0,
         {}},
        {"my newer observation stays",
         [](Location& l) {
             l.SetUpdated(200);
             l.SetMonsterLevel(3);
         },
         [](Location& l) {
             l.SetUpdated(100);
             l.SetMonsterLevel(5);
             AddBuilding(l, 51, "Gate");
         },
         [](const Location& l) {
             EXPECT_EQ(l.Updated(), 200);
             EXPECT_EQ(l.MonsterLevel(), 3);
             EXPECT_EQ(l.Buildings().Count(), 0);
         },
         0,
         1,
         {}},
        {"a known time of theirs beats my unknown one",
         [](Location& l) { l.SetMonsterLevel(3); },
         [](Location& l) {
             // My side never sets a time here, so theirs wins even at 50.
             l.SetUpdated(50);
             l.SetMonsterLevel(4);
         },
         [](const Location& l) { EXPECT_EQ(l.MonsterLevel(), 4); },
         1,
         0,
         {}},
        {"a known time of mine beats their unknown one",
         [](Location& l) {
             l.SetUpdated(50);
             l.SetMonsterLevel(3);
         },
         [](Location& l) { l.SetMonsterLevel(4); },
         [](const Location& l) { EXPECT_EQ(l.MonsterLevel(), 3); },
         0,
         1,
         {}},
        {"equal times with other data: a conflict kept as mine",
         [](Location& l) {
             // Equal times with different dome, quest flag and buildings make a conflict; the
             // report names each differing part, and mine stays, counted neither as taken nor as
             // kept.
             l.SetUpdated(100);
             l.Set(LocationFlag::Dome, true);
         },
         [](Location& l) {
             l.SetUpdated(100);
             l.Set(LocationFlag::Quest, true);
             AddBuilding(l, 51, "Gate");
         },
         [](const Location& l) {
             EXPECT_TRUE(l.Has(LocationFlag::Dome));
             EXPECT_FALSE(l.Has(LocationFlag::Quest));
             EXPECT_EQ(l.Buildings().Count(), 0);
         },
         0,
         0,
         {"Альфа [1/2] — конфликт: купол, квест, здания"}},
        {"both times unknown with other data: a conflict",
         [](Location& l) {
             // Neither time is set. The name is stored in CP1251 on both sides and shows in the
             // report line in UTF-8; only the radiation differs.
             l.SetRadiation(5);
             l.SetName(Utf8ToCp1251("Пост"));
         },
         [](Location& l) {
             l.SetRadiation(6);
             l.SetName(Utf8ToCp1251("Пост"));
         },
         [](const Location& l) { EXPECT_EQ(l.Radiation(), 5); },
         0,
         0,
         {"Альфа [1/2] Пост — конфликт: радиация"}},
        {"identical data is never a conflict",
         [](Location& l) {
             // Equal times and equal data, building included, give nothing to report.
             l.SetUpdated(100);
             l.SetName("A");
             AddBuilding(l, 51, "Gate");
         },
         [](Location& l) {
             l.SetUpdated(100);
             l.SetName("A");
             AddBuilding(l, 51, "Gate");
         },
         [](const Location& l) { EXPECT_EQ(l.Name(), "A"); },
         0,
         0,
         {}},
        {"an automatic road form that follows other neighbours is no difference",
         [](Location& l) { SeenTrail(l, 0x08); },
         [](Location& l) { SeenTrail(l, 0x0C); },
         [](const Location& l) { EXPECT_EQ(l.RoadForm(), 0x08); },
         0,
         0,
         {}},
        {"my empty sign, mark and notes take theirs, whatever the times",
         [](Location& l) { l.SetUpdated(100); },
         [](Location& l) {
             // With equal times the observation is not taken, yet my empty sign, unset mark and
             // empty notes take theirs without counting as taken or kept.
             l.SetUpdated(100);
             l.SetSign(4);
             l.Set(LocationFlag::ExportMark, true);
             l.SetNotes("their");
         },
         [](const Location& l) {
             EXPECT_EQ(l.Sign(), 4);
             EXPECT_TRUE(l.Has(LocationFlag::ExportMark));
             EXPECT_EQ(l.Notes(), "their");
         },
         0,
         0,
         {}},
        {"my set sign and notes stay; notes that differ are listed",
         [](Location& l) {
             // No times on either side; the notes' difference is listed, the sign's is not.
             l.SetSign(2);
             l.SetNotes("mine");
         },
         [](Location& l) {
             l.SetSign(3);
             l.SetNotes("their");
         },
         [](const Location& l) {
             EXPECT_EQ(l.Sign(), 2);
             EXPECT_EQ(l.Notes(), "mine");
         },
         0,
         0,
         {"Альфа [1/2] — заметки различаются"}},
        {"the same notes on both sides are not listed",
         [](Location& l) { l.SetNotes("same"); },
         [](Location& l) { l.SetNotes("same"); },
         [](const Location& l) { EXPECT_EQ(l.Notes(), "same"); },
         0,
         0,
         {}},
    };
    // Each case gets a fresh document and map, so no state passes between cases; the location (1,
    // 2) shows in the report as [1/2].
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        MapDocument document;
        Zone& mine = AddZone(document.EditedMap(), 7, "Альфа");
        Map their;
        Zone& theirs = AddZone(their, 7, "Их");
        c.mine(*mine.LocationAt(1, 2));
        c.theirs(*theirs.LocationAt(1, 2));
        document.ResetHistory();
        const MergeReport& report = document.Merge(their, "their.qmap");
        // The check reads my location, because the merge writes into my map.
        c.expect(*mine.LocationAt(1, 2));
        EXPECT_EQ(report.Totals().takenAsNewer, c.taken);
        EXPECT_EQ(report.Totals().keptAsNewer, c.kept);
        EXPECT_EQ(Lines(report), c.listed);
    }
}

// A location whose road was taken changes the automatic forms around it, inside the merged area
// and outside it, as any edit of a road does.
TEST_F(MergeTest, TakenRoadsRecomputeTheFormsAroundThem) {
    mine_.LocationAt(1, 0)->SetRoadType(kRoadTypePath); // stays mine, same on both sides
    theirs_.LocationAt(1, 0)->SetRoadType(kRoadTypePath);
    // Their time 300 beats my unset times at (0, 0) and (0, 1), so both roads are taken.
    Location& taken = *theirs_.LocationAt(0, 0);
    taken.SetUpdated(300);
    taken.SetRoadType(kRoadTypeHighway);
    Location& alsoTaken = *theirs_.LocationAt(0, 1);
    alsoTaken.SetUpdated(300);
    alsoTaken.SetRoadType(kRoadTypePath);
    // The text before the merge lets undo be checked against the whole map, road forms included.
    const std::string before = MapText(document_.EditedMap());

    Merge();
    // Right and down from (0, 0); left and down-left from (1, 0); up and up-right from (0, 1).
    EXPECT_EQ(mine_.LocationAt(0, 0)->RoadForm(), 0x08 | 0x20);
    EXPECT_EQ(mine_.LocationAt(1, 0)->RoadForm(), 0x80 | 0x40);
    EXPECT_EQ(mine_.LocationAt(0, 1)->RoadForm(), 0x02 | 0x04);
    // Undo must restore the forms recomputed around the taken roads, not only the taken locations.
    document_.Undo();
    EXPECT_EQ(MapText(document_.EditedMap()), before);
}

TEST_F(MergeTest, ZonesOnlyInTheirsComeWithTheirLocationsPathsAndWays) {
    // Zone 9 exists only in theirs and is copied whole.
    Zone& added = AddZone(their_, 9, "Новая");
    added.LocationAt(3, 3)->SetName("Camp");
    AddPath(added, "P", {{3, 3}, {4, 4}});
    // One way leads from the new zone into zone 7 and one the other way round, so both directions
    // need relinking.
    AddWay(added, 3, 3, theirs_, 0, 0, "to mine");
    AddWay(theirs_, 0, 0, added, 3, 3, "to the new zone");
    // Creation value and creator differ between the maps, so the test can show that the header
    // fields stay mine.
    document_.EditedMap().SetCreated(Date::FromYmd(2011, 1, 2).value());
    their_.SetCreated(Date::FromYmd(2020, 5, 6).value());
    their_.SetCreator("them");
    const std::string before = MapText(document_.EditedMap());

    const MergeReport& report = Merge();
    const ZoneList& zones = document_.EditedMap().Zones();
    ASSERT_EQ(zones.Count(), 2);
    const Zone& copy = zones[1];
    EXPECT_EQ(copy.Id(), 9);
    // The copy now belongs to my map.
    EXPECT_EQ(copy.ParentMap(), &document_.EditedMap());
    EXPECT_EQ(copy.LocationAt(3, 3)->Name(), "Camp");
    ASSERT_EQ(copy.Paths().Count(), 1);
    // The copied path's point refers to the copied location, not to the one in their map.
    EXPECT_EQ(&copy.Paths()[0].Points()[0].Place(), copy.LocationAt(3, 3));
    ASSERT_EQ(copy.PortalWays().Count(), 1);
    // The copy's way targets my zone 7, not theirs.
    EXPECT_EQ(copy.PortalWays()[0].Target(), mine_.LocationAt(0, 0));
    ASSERT_EQ(mine_.PortalWays().Count(), 1);
    // Their zone 7 way was added to mine and retargeted at the copy.
    EXPECT_EQ(mine_.PortalWays()[0].Target(), copy.LocationAt(3, 3));
    EXPECT_EQ(mine_.Name(), Utf8ToCp1251("Альфа"));
    EXPECT_EQ(document_.EditedMap().Creator(), "me");
    EXPECT_EQ(document_.EditedMap().Created().Text(), "02.01.2011");
    EXPECT_EQ(report.Totals().zonesAdded, 1);
    EXPECT_EQ(report.Totals().pathsAdded, 1);
    // Two ways were added: the one in the new zone and the one added to zone 7.
    EXPECT_EQ(report.Totals().waysAdded, 2);

    // Undo removes the zone and the way into it; redo brings both back, linked to my map.
    document_.Undo();
    EXPECT_EQ(MapText(document_.EditedMap()), before);
    document_.Redo();
    EXPECT_EQ(document_.EditedMap().Zones()[1].PortalWays()[0].Target(), mine_.LocationAt(0, 0));
}

TEST_F(MergeTest, PathsJoinByNameAndWaysBySourceAndTarget) {
    AddPath(mine_, "Same", {{0, 0}, {1, 1}});
    AddPath(mine_, "Patrol", {{0, 0}, {2, 2}});
    AddWay(mine_, 1, 1, mine_, 5, 5, "mine");
    AddPath(theirs_, "Same", {{0, 0}, {1, 1}});
    AddPath(theirs_, "Patrol", {{0, 0}, {3, 3}});
    AddPath(theirs_, "New", {{4, 4}});
    AddPath(theirs_, "New", {{5, 5}}); // a name theirs has twice: the first one counts
    // This way has the same source and target as mine, so it is not added, although its text
    // differs.
    AddWay(theirs_, 1, 1, theirs_, 5, 5, "theirs, same ends");
    AddWay(theirs_, 1, 1, theirs_, 6, 6, "theirs, other target");

    const MergeReport& report = Merge();
    std::vector<std::string> names;
    for (const AutopilotPath& path : mine_.Paths()) {
        names.push_back(path.Name());
    }
    // Same is identical and kept once, Patrol differs and is not added, and only the first New is
    // added.
    EXPECT_EQ(names, (std::vector<std::string>{"Same", "Patrol", "New"}));
    ASSERT_EQ(mine_.PortalWays().Count(), 2);
    EXPECT_EQ(mine_.PortalWays()[0].Text(), "mine");
    EXPECT_EQ(mine_.PortalWays()[1].Target(), mine_.LocationAt(6, 6));
    // Each left-out path is listed at its first point: Patrol at (0, 0), the second New at (5, 5).
    EXPECT_EQ(Lines(report),
              (std::vector<std::string>{"Альфа [0/0] — маршрут «Patrol» не добавлен: другие точки",
                                        "Альфа [5/5] — маршрут «New» не добавлен: другие точки"}));
    EXPECT_EQ(report.Totals().pathsAdded, 1);
    EXPECT_EQ(report.Totals().waysAdded, 1);
    // pathsLeftOut counts the differing Patrol and the duplicate New.
    EXPECT_EQ(report.Totals().pathsLeftOut, 2);
    EXPECT_EQ(report.Entries()[0].pathName, "Patrol");
}

// One step named after the file, marking the map modified; undo brings back the saved bytes and
// puts the merge out of effect; the step counts against the history's bound and stays as the
// newest even beyond it.
TEST(MergeDocument, AMergeIsOneStepThatUndoTakesBackToTheByte) {
    TempDir dir;
    // The argument bounds the history in bytes; the merge step alone exceeds it and is still kept.
    MapDocument document(64 * 1024);
    GenerateMap(document.EditedMap(), 5, 2);
    SaveMapFile(document.EditedMap(), dir / "generated.qmap");
    // Loading from the saved file leaves the document unmodified and matching mine.qmap, whose
    // bytes undo must bring back.
    document.Load(dir / "generated.qmap");
    SaveMapFile(document.EditedMap(), dir / "mine.qmap");
    // An edit and its undo come before the merge; afterwards the history still counts a single
    // step.
    document.SetFlag(*document.EditedMap().Zones()[0].LocationAt(0, 0), LocationFlag::Dome, true);
    document.Undo();
    Map their;
    // Their map is generated with other arguments and then varied, so the merge takes many
    // locations and adds a zone.
    GenerateMap(their, 5, 3);
    MakeMapVariant(their, 9, 100);

    const MergeReport& report = document.Merge(their, "их карта.qmap");
    EXPECT_EQ(document.UndoLabel(), "объединение с их карта.qmap");
    EXPECT_EQ(report.Source(), "их карта.qmap");
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.History().Count(), 1u);
    EXPECT_GT(document.History().Bytes(), 64u * 1024);
    EXPECT_GT(report.Totals().takenAsNewer, 1000);
    EXPECT_EQ(report.Totals().zonesAdded, 1);
    // InEffect follows whether the merge's step is currently applied.
    EXPECT_TRUE(report.InEffect());

    document.Undo();
    EXPECT_FALSE(document.Modified());
    EXPECT_FALSE(report.InEffect());
    SaveMapFile(document.EditedMap(), dir / "undone.qmap");
    // After undo the map writes the same bytes as before the merge.
    EXPECT_EQ(ReadFileBytes(dir / "undone.qmap"), ReadFileBytes(dir / "mine.qmap"));
    document.Redo();
    EXPECT_TRUE(report.InEffect());
    // Three zones means my two plus the one the merge added.
    EXPECT_EQ(document.EditedMap().Zones().Count(), 3);
}

// Over generated maps: a map merged with itself changes nothing, the same map merged twice changes
// nothing the second time, and nothing of mine newer than theirs is lost.
TEST(MergeDocument, MergingKeepsWhatIsNewerAndRepeatsToNothing) {
    MapDocument document;
    GenerateMap(document.EditedMap(), 11, 2);
    document.ResetHistory();
    const std::string start = MapText(document.EditedMap());
    // The snapshot is a separate Map holding the current state, merged back into the document.
    const std::unique_ptr<Map> same = document.Snapshot();
    const MergeReport& itself = document.Merge(*same, "same.qmap");
    EXPECT_EQ(MapText(document.EditedMap()), start);
    // A merge that changes nothing leaves the document unmodified and reports nothing.
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(itself.Entries().size(), 0u);
    EXPECT_EQ(itself.Totals().takenAsNewer + itself.Totals().keptAsNewer, 0);

    const std::unique_ptr<Map> mine = document.Snapshot();
    const std::unique_ptr<Map> their = document.Snapshot();
    // Their copy is varied, so merging it both takes newer data and finds conflicts.
    MakeMapVariant(*their, 4, 150);
    const MergeReport& first = document.Merge(*their, "their.qmap");
    EXPECT_GT(first.Totals().conflicts, 0);
    EXPECT_GT(first.Totals().keptAsNewer, 0);
    for (int z = 0; z < mine->Zones().Count(); ++z) {
        const auto before = mine->Zones()[z].Locations();
        const auto merged = document.EditedMap().Zones()[z].Locations();
        const auto theirs = their->Zones()[z].Locations();
        // Locations are paired by index, which relies on each zone listing its locations in the
        // same order in all three maps.
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Where my time is known and theirs is unset (-1) or older, my observation fields must
            // survive the merge.
            if (before[i].Updated() != -1 &&
                (theirs[i].Updated() == -1 || before[i].Updated() > theirs[i].Updated())) {
                ASSERT_EQ(merged[i].Updated(), before[i].Updated()) << i;
                ASSERT_EQ(merged[i].MonsterLevel(), before[i].MonsterLevel()) << i;
                ASSERT_EQ(merged[i].Monsters(), before[i].Monsters()) << i;
                ASSERT_EQ(merged[i].RoadType(), before[i].RoadType()) << i;
                ASSERT_EQ(merged[i].Name(), before[i].Name()) << i;
            }
        }
    }

    const std::string once = MapText(document.EditedMap());
    // Merging the same map again finds nothing more to take, adds no paths or ways, and leaves the
    // text unchanged.
    const MergeReport& second = document.Merge(*their, "their.qmap");
    EXPECT_EQ(MapText(document.EditedMap()), once);
    EXPECT_EQ(second.Totals().takenAsNewer, 0);
    EXPECT_EQ(second.Totals().annotationsTaken, 0);
    EXPECT_EQ(second.Totals().pathsAdded + second.Totals().waysAdded, 0);
}

// "Моё" keeps the location and "Их" takes their side, one step each or all at once; undo
// reopens the conflicts, and an undone merge has none to settle.
TEST_F(MergeTest, ConflictsAreSettledOneByOneOrAllAtOnce) {
    // Three locations with equal times where their side has a road, a name and a building give
    // three conflicts; my sign of 1 is an annotation and stays whatever is chosen.
    for (int x = 0; x < 3; ++x) {
        Location& m = *mine_.LocationAt(x, 0);
        m.SetUpdated(100);
        m.SetSign(1);
        Location& t = *theirs_.LocationAt(x, 0);
        t.SetUpdated(100);
        t.SetRoadType(kRoadTypeHighway);
        t.SetName("Their");
        AddBuilding(t, 51, "Gate");
    }
    // Only this location's time differs, so the merge does take something.
    theirs_.LocationAt(5, 5)->SetUpdated(50); // something for the merge to take
    Merge();
    const MergeReport& report = *document_.LastMerge();
    ASSERT_EQ(report.OpenConflicts(), 3u);

    // Conflicts are settled by entry index; entry 0 is (0, 0), and the undo label names the choice
    // and the location.
    document_.ResolveConflict(0, MergeChoice::Theirs);
    const Location& first = *mine_.LocationAt(0, 0);
    EXPECT_EQ(first.RoadType(), kRoadTypeHighway);
    EXPECT_EQ(first.Name(), "Their");
    EXPECT_EQ(first.Buildings().Count(), 1);
    EXPECT_EQ(first.Sign(), 1);
    EXPECT_EQ(document_.UndoLabel(), "их данные [0/0]");
    document_.ResolveConflict(1, MergeChoice::Mine);
    EXPECT_EQ(document_.UndoLabel(), "мои данные [1/0]");
    EXPECT_EQ(mine_.LocationAt(1, 0)->RoadType(), kRoadTypeNone);
    // The road taken at (0, 0) reaches (1, 0)'s form only once (1, 0) has a road.
    EXPECT_EQ(first.RoadForm(), 0);
    EXPECT_EQ(report.OpenConflicts(), 1u);
    // Entry 1 is already settled, so settling it again throws.
    EXPECT_THROW(document_.ResolveConflict(1, MergeChoice::Theirs), std::logic_error);

    // Settles only what is still open, which is entry 2.
    document_.ResolveAllConflicts(MergeChoice::Theirs);
    EXPECT_EQ(document_.UndoLabel(), "их данные во всех конфликтах");
    EXPECT_EQ(mine_.LocationAt(2, 0)->Name(), "Their");
    EXPECT_EQ(report.OpenConflicts(), 0u);
    EXPECT_EQ(report.Entries()[2].choice, MergeChoice::Theirs);

    // Three undos take back the three settling steps and reopen every conflict in the same report
    // object.
    document_.Undo();
    document_.Undo();
    document_.Undo();
    EXPECT_EQ(report.OpenConflicts(), 3u);
    EXPECT_EQ(first.Name(), "");
    EXPECT_EQ(first.Buildings().Count(), 0);
    document_.Undo(); // the merge
    // Once the merge itself is undone there is nothing to settle, so even ResolveAllConflicts
    // throws.
    EXPECT_THROW(document_.ResolveAllConflicts(MergeChoice::Mine), std::logic_error);
}
