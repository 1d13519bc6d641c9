/*
 * Checks the autopilot's cost and route pieces against hand-worked expectations. LocationCost
 * prices one location from its ground, road, monsters, radiation and flags under AutopilotWeights,
 * and the zone-wide grids built from it are checked along with their 180-cell shift. RouteCorners
 * thins a grid route to its turning cells. AddSelectedToPath adds a point or a searched route to
 * the selected path, tested through a fixture whose document owns one zone: a grass square -5..5
 * in water, with a selected path. PathSummary is checked last for its step count, time and
 * Windows-1251 text.
 */
#include "core/autopilot/AutopilotRoute.h"

#include "core/autopilot/LocationCost.h"
#include "core/edit/AddSelectedToPath.h"
#include "core/edit/MapDocument.h"
#include "core/model/Cp1251.h"
#include "core/model/Zone.h"
#include "core/settings/IniFile.h"
#include "support/EventRecorder.h"
#include "support/RandomGrid.h"
#include "support/TestSupport.h"
#include "core/view/ZoneView.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace orvelle;
using orvelle::test::RouteText;
using orvelle::test::EventRecorder;
using orvelle::test::TempDir;

// Each case sets every field the cost reads, so nothing leaks from one case into the next.
// Expected costs read as a road part plus a ground part, e.g. grass 40 with a highway 50 or with
// no road 180. A dome gives 20 whatever else is set, but it opens neither water without a road nor
// a locked location; both stay -1.
TEST(LocationCost, WeighsRoadTerrainMonstersRadiationTeleportAndDome) {
    Zone zone(nullptr);
    Location& l = *zone.LocationAt(3, 4);
    const AutopilotWeights defaults;
    struct Case {
        const char* name;
        uint8_t ground;
        uint8_t road;
        int16_t monster;
        int16_t radiation;
        bool clanTeleport;
        bool dome;
        bool locked;
        int32_t cost;
    };
    const Case cases[] = {
        {"grass and highway", 1, 2, 0, 0, false, false, false, 50 + 40},
        {"grass without road", 1, 0, 0, 0, false, false, false, 180 + 40},
        {"path over loam, monsters 10, radiation 3", 2, 1, 10, 3, false, false, false, 752},
        {"monster level 5 adds nothing", 3, 0, 5, 0, false, false, false, 200},
        {"sand", 5, 0, 0, 0, false, false, false, 240},
        {"lava", 6, 0, 0, 0, false, false, false, 200},
        {"unknown road code", 4, 7, 0, 0, false, false, false, 200},
        {"clan teleport", 1, 2, 0, 0, true, false, false, 490},
        {"dome overrides everything", 2, 1, 10, 3, true, true, false, 20},
        {"water without road", 0, 0, 0, 0, false, false, false, -1},
        {"water with a highway", 0, 2, 0, 0, false, false, false, 70},
        {"water without road under a dome", 0, 0, 0, 0, false, true, false, -1},
        {"locked", 1, 2, 0, 0, false, true, true, -1},
    };
    for (const auto& c : cases) {
        l.SetGround(c.ground);
        l.SetRoadType(c.road);
        l.SetMonsterLevel(c.monster);
        l.SetRadiation(c.radiation);
        l.Set(LocationFlag::ClanTeleport, c.clanTeleport);
        l.Set(LocationFlag::Dome, c.dome);
        l.Set(LocationFlag::Locked, c.locked);
        EXPECT_EQ(LocationCost(&l, defaults), c.cost) << c.name;
    }
    EXPECT_EQ(LocationCost(nullptr, defaults), -1);

    // Weights straight from a settings file may be huge: the sum saturates instead of wrapping
    // round to a negative cost that would block the location.
    l.Set(LocationFlag::Dome, false);
    l.Set(LocationFlag::Locked, false);
    l.SetMonsterLevel(30000);
    AutopilotWeights huge;
    huge.monster = 2000000000;
    EXPECT_EQ(LocationCost(&l, huge), std::numeric_limits<int32_t>::max());
}

// The zone's costs reckoned all at once must be LocationCost's, for any location and weights.
TEST(LocationCost, ZoneEntryCostsAreTheCostsOfEveryLocation) {
    Zone zone(nullptr);
    std::mt19937 random(11);
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    // About a quarter of grounds and road codes fall outside the usual small codes, and half the
    // monster levels and radiations are non-zero, some negative. Flags are set at random, so
    // unknown codes and every flag reach the zone-wide computation.
    for (Location& l : zone.Locations()) {
        l.SetGround(static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 255) : pick(0, 8)));
        l.SetRoadType(static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 255) : pick(0, 2)));
        l.SetMonsterLevel(static_cast<int16_t>(pick(0, 1) == 0 ? 0 : pick(-40, 32767)));
        l.SetRadiation(static_cast<int16_t>(pick(0, 1) == 0 ? 0 : pick(-10, 32767)));
        l.Set(LocationFlag::ClanTeleport, pick(0, 9) == 0);
        l.Set(LocationFlag::Dome, pick(0, 9) == 0);
        l.Set(LocationFlag::Locked, pick(0, 19) == 0);
    }
    // Default, all-zero, partly negative and int32-extreme weights, the last to exercise
    // saturation in both computations.
    AutopilotWeights zeros;
    zeros = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AutopilotWeights negative;
    negative.grass = -500;
    negative.dome = -1;
    negative.monster = -7;
    AutopilotWeights huge;
    huge.monster = 2000000000;
    huge.radiation = -2000000000;
    huge.highway = std::numeric_limits<int32_t>::max();
    huge.clanTeleport = std::numeric_limits<int32_t>::max();
    for (const AutopilotWeights& weights : {AutopilotWeights{}, zeros, negative, huge}) {
        const EntryCostGrid costs = ZoneEntryCosts(zone, weights);
        const LocationCostGrid cost(&zone, weights);
        for (int32_t gy = 0; gy <= kZoneGridMax; ++gy) {
            for (int32_t gx = 0; gx <= kZoneGridMax; ++gx) {
                // Every cell must match exactly; the first mismatch stops the test and names its
                // coordinates.
                ASSERT_EQ(costs.At({gx, gy}), cost(gx, gy, 0)) << gx << "," << gy;
            }
        }
    }
}

// Location (x, y) is cell (x + 180, y + 180): (-180,-180) is cell (0,0), (180,179) is (360,359),
// and (-180,37) is (0,217). A third argument of 3 gives the same 220 as no-road grass here.
TEST(LocationCost, GridCellsAreLocationsShiftedBy180) {
    Zone zone(nullptr);
    zone.LocationAt(-180, -180)->SetGround(1);
    zone.LocationAt(180, 179)->SetGround(5);
    const LocationCostGrid cost(&zone, AutopilotWeights{});
    EXPECT_EQ(cost(0, 0, 3), 220);
    EXPECT_EQ(cost(360, 359, 0), 240);
    EXPECT_EQ(cost(1, 0, 0), -1);   // water
    EXPECT_EQ(cost(361, 0, 0), -1); // outside the zone
    EXPECT_EQ(LocationCostGrid(nullptr, AutopilotWeights{})(0, 0, 0), -1);
    EXPECT_EQ(ZoneCell(*zone.LocationAt(-180, 37)), (GridPoint{0, 217}));
    EXPECT_EQ(ZoneLocation(zone, {360, 0}), zone.LocationAt(180, -180));
    EXPECT_EQ(ZoneLocation(zone, {-1, 0}), nullptr);
}

// A corner is a cell where the step out differs from the step in; the start is dropped and the
// target kept. In (0,0)(1,0)(2,1)(3,2) the step turns from (1,0) to (1,1) at (1,0), giving
// (1,0)(3,2).
TEST(RouteCorners, KeepsTheCellsWhereTheStepChangesAndTheTarget) {
    const struct {
        GridRoute route;
        const char* corners;
    } cases[] = {
        {{}, ""},
        {{{5, 5}}, "(5,5)"},
        {{{5, 5}, {6, 6}}, "(6,6)"},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "(3,0)"},
        {{{0, 0}, {1, 0}, {2, 1}, {3, 2}}, "(1,0)(3,2)"},
        {{{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 3}}, "(1,1)(1,2)(2,3)(3,3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteText(RouteCorners(c.route)), c.corners) << RouteText(c.route);
    }
}

namespace {

// A document's zone whose square -5..5 is grass, all else water; a path "Base" of the zone,
// selected.
class AddSelectedToPathTest : public testing::Test {
protected:
    // Every location outside the square keeps the zone's default water ground. ResetHistory after
    // adding the path keeps the setup out of undo.
    AddSelectedToPathTest() {
        for (int x = -5; x <= 5; ++x) {
            for (int y = -5; y <= 5; ++y) {
                zone_.LocationAt(x, y)->SetGround(1);
            }
        }
        auto owned = std::make_unique<AutopilotPath>("Base");
        path_ = owned.get();
        zone_.Paths().Add(std::move(owned));
        document_.ResetHistory();
        view_.SetZone(&zone_);
        view_.SetSelectedPath(path_);
    }

    // These additions bypass the document, so they enter no history, as the count of 0 in
    // RefusalsChangeNothing shows.
    void AddPoints(std::initializer_list<std::pair<int, int>> points) {
        for (const auto& [x, y] : points) {
            path_->Points().Add(std::make_unique<PathPoint>(*zone_.LocationAt(x, y)));
        }
    }

    AddPointResult DoubleClick(int x, int y, PointMode mode) {
        view_.SetSelected(zone_.LocationAt(x, y));
        return AddSelectedToPath(document_, view_, AutopilotWeights{}, mode);
    }

    std::string Points() const {
        std::string text;
        for (const PathPoint& point : path_->Points()) {
            text += "(" + std::to_string(point.Place().X()) + "," +
                    std::to_string(point.Place().Y()) + ")";
        }
        return text;
    }

    int SelectedIndex() const { return path_->Points().IndexOf(view_.SelectedPathPoint()); }

    // zone_ is initialised from this, so document_ must be declared before zone_.
    static Zone& FirstZone(MapDocument& document) {
        Map& map = document.EditedMap();
        return map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
    }

    TempDir dir_;
    MapDocument document_;
    Zone& zone_ = FirstZone(document_);
    ZoneView view_{IniFile(dir_ / "missing.ini")};
    AutopilotPath* path_ = nullptr;
};

} // namespace

// With no selected path point the new point goes at the end; otherwise it goes right after the
// selected one. The new point then becomes the selection, so the next insert follows it.
TEST_F(AddSelectedToPathTest, SinglePointGoesAfterTheSelectedPointOrAtTheEnd) {
    AddPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(DoubleClick(4, 4, PointMode::SinglePoint), AddPointResult::PointInserted);
    EXPECT_EQ(Points(), "(0,0)(1,0)(2,0)(4,4)");
    EXPECT_EQ(SelectedIndex(), 3);

    view_.SetSelectedPathPoint(&path_->Points()[1]);
    EXPECT_EQ(DoubleClick(-3, 2, PointMode::SinglePoint), AddPointResult::PointInserted);
    EXPECT_EQ(Points(), "(0,0)(1,0)(-3,2)(2,0)(4,4)");
    EXPECT_EQ(SelectedIndex(), 2);

    // No terrain or border matters for a single point.
    EXPECT_EQ(DoubleClick(-180, 40, PointMode::SinglePoint), AddPointResult::PointInserted);
    EXPECT_EQ(Points(), "(0,0)(1,0)(-3,2)(-180,40)(2,0)(4,4)");
    EXPECT_EQ(SelectedIndex(), 3);
}

// Unreachable water such as (20,20) yields Unreachable, so Refused for (-180,0) and (3,180) comes
// from the border rows. No refusal records a history step.
TEST_F(AddSelectedToPathTest, RefusalsChangeNothing) {
    EXPECT_EQ(DoubleClick(1, 1, PointMode::Route), AddPointResult::Refused); // no points yet
    EXPECT_EQ(Points(), "");

    AddPoints({{0, 0}, {2, 2}});
    view_.SetSelectedPathPoint(&path_->Points()[0]);
    for (const PointMode mode : {PointMode::SinglePoint, PointMode::Route}) {
        EXPECT_EQ(DoubleClick(0, 0, mode), AddPointResult::Refused); // the selected point
    }
    EXPECT_EQ(DoubleClick(-180, 0, PointMode::Route), AddPointResult::Refused);
    EXPECT_EQ(DoubleClick(3, 180, PointMode::Route), AddPointResult::Refused);

    view_.SetSelected(nullptr);
    EXPECT_EQ(AddSelectedToPath(document_, view_, AutopilotWeights{}, PointMode::SinglePoint),
              AddPointResult::Refused);
    view_.SetSelectedPath(nullptr);
    EXPECT_EQ(DoubleClick(1, 1, PointMode::SinglePoint), AddPointResult::Refused);
    EXPECT_EQ(Points(), "(0,0)(2,2)");
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    EXPECT_EQ(document_.History().Count(), 0u);
}

// Each double-click is one step, a route of several corners included; undo takes it back whole.
TEST_F(AddSelectedToPathTest, EachAdditionIsOneStep) {
    AddPoints({{0, 0}});
    document_.ResetHistory();
    EXPECT_EQ(DoubleClick(4, 2, PointMode::Route), AddPointResult::RouteAppended);
    EXPECT_EQ(DoubleClick(-1, -1, PointMode::SinglePoint), AddPointResult::PointInserted);
    EXPECT_EQ(Points(), "(0,0)(2,0)(4,2)(-1,-1)");
    EXPECT_EQ(document_.History().Count(), 2u);
    EXPECT_EQ(document_.UndoLabel(), "маршрут «Base»");
    document_.Undo();
    EXPECT_EQ(Points(), "(0,0)(2,0)(4,2)");
    document_.Undo();
    EXPECT_EQ(Points(), "(0,0)");
    EXPECT_FALSE(document_.Modified());

    // An unreachable route records no step, so the redo entry left by the undos survives.
    EXPECT_EQ(DoubleClick(20, 20, PointMode::Route), AddPointResult::Unreachable);
    EXPECT_FALSE(document_.CanUndo()); // nothing appended, nothing to undo
    EXPECT_TRUE(document_.CanRedo());
}

// Only (180,0) is made grass. A route starting on the border column is refused, not reported
// unreachable.
TEST_F(AddSelectedToPathTest, RouteFromABorderPointIsRefused) {
    zone_.LocationAt(180, 0)->SetGround(1);
    AddPoints({{180, 0}});
    EXPECT_EQ(DoubleClick(179, 0, PointMode::Route), AddPointResult::Refused);
    EXPECT_EQ(Points(), "(180,0)");
}

// Routes start at the path's last point whatever point is selected, and leave the new last point
// selected. The cases chain: (0,0)→(3,2) gives (1,0)(3,2), (3,2)→(4,3) is one diagonal step, and
// (4,3)→(4,-3) one straight run.
TEST_F(AddSelectedToPathTest, RouteAppendsCornersAndTargetFromTheLastPoint) {
    const struct {
        const char* name;
        int x;
        int y;
        const char* appended;
    } cases[] = {
        {"straight then diagonal", 3, 2, "(1,0)(3,2)"},
        {"next to the last point", 4, 3, "(4,3)"},
        {"straight", 4, -3, "(4,-3)"},
    };
    std::string expected = "(-2,-2)(0,0)";
    AddPoints({{-2, -2}, {0, 0}});
    for (const auto& c : cases) {
        view_.SetSelectedPathPoint(&path_->Points()[0]); // the route still starts at the end
        EXPECT_EQ(DoubleClick(c.x, c.y, PointMode::Route), AddPointResult::RouteAppended) << c.name;
        expected += c.appended;
        EXPECT_EQ(Points(), expected) << c.name;
        EXPECT_EQ(view_.SelectedPathPoint(), path_->Points().Last()) << c.name;
    }
}

// The selected point is (0,0), so (3,3) escapes the selected-point refusal. A route from (3,3) to
// itself is just its target, appended as a duplicate.
TEST_F(AddSelectedToPathTest, RouteOntoTheLastPointAppendsItAgain) {
    AddPoints({{0, 0}, {3, 3}});
    view_.SetSelectedPathPoint(&path_->Points()[0]);
    EXPECT_EQ(DoubleClick(3, 3, PointMode::Route), AddPointResult::RouteAppended);
    EXPECT_EQ(Points(), "(0,0)(3,3)(3,3)");
    EXPECT_EQ(SelectedIndex(), 2);
}

TEST_F(AddSelectedToPathTest, UnreachableTargetSelectsTheLastPointOnly) {
    AddPoints({{0, 0}, {3, 3}});
    view_.SetSelectedPathPoint(&path_->Points()[0]);
    EXPECT_EQ(DoubleClick(20, 20, PointMode::Route), AddPointResult::Unreachable);
    EXPECT_EQ(Points(), "(0,0)(3,3)");
    EXPECT_EQ(SelectedIndex(), 1);
}

// The points of a route arrive within one update: the viewport and the lists hear of the path
// change once, after the last point.
TEST_F(AddSelectedToPathTest, RouteReportsThePathChangeOnce) {
    AddPoints({{0, 0}});
    view_.SetSelected(zone_.LocationAt(4, 2));
    EventRecorder recorder;
    recorder.Name(&view_, "view");
    recorder.Name(&zone_.Paths(), "paths");
    recorder.Listen(view_.pathsChanged, "pathsChanged");
    recorder.Listen(view_.selectionChanged, "selectionChanged");
    ASSERT_EQ(AddSelectedToPath(document_, view_, AutopilotWeights{}, PointMode::Route),
              AddPointResult::RouteAppended);
    EXPECT_EQ(Points(), "(0,0)(2,0)(4,2)");
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"pathsChanged(view)", "selectionChanged(view)"}));
    EXPECT_FALSE(view_.Updating());
}

// Steps are counted, not points, so one point gives 0. (0,0)→(1,0) is one step, and the road under
// a dome gives 0:40. (5,4) lies four cells beyond (1,0) on each axis, making five.
TEST(PathSummary, NameStepsAndMinutes) {
    Zone zone(nullptr);
    zone.LocationAt(1, 0)->SetRoadType(1);
    zone.LocationAt(1, 0)->Set(LocationFlag::Dome, true);
    AutopilotPath base("Base");
    EXPECT_EQ(PathSummary(base), Utf8ToCp1251("Base(0 локаций, 0:00 мин)"));
    base.Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(0, 0)));
    EXPECT_EQ(PathSummary(base), Utf8ToCp1251("Base(0 локаций, 0:00 мин)"));
    base.Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(1, 0)));
    EXPECT_EQ(PathSummary(base), Utf8ToCp1251("Base(1 локаций, 0:40 мин)"));
    base.Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(5, 4)));
    EXPECT_EQ(PathSummary(base), Utf8ToCp1251("Base(5 локаций, 12:40 мин)"));

    const AutopilotPath cyrillic(Utf8ToCp1251("Шахта"));
    EXPECT_EQ(PathSummary(cyrillic), Utf8ToCp1251("Шахта(0 локаций, 0:00 мин)"));
}
