#include "view/ZoneView.h"

#include "model/Zone.h"
#include "support/EventRecorder.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace orvelle;
using orvelle::test::EventRecorder;
using orvelle::test::ReadFileBytes;
using orvelle::test::TempDir;
using orvelle::test::WriteFileBytes;
using Events = std::vector<std::string>;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ZoneViewTest : public testing::Test {
protected:
    ZoneViewTest() {
        recorder.Name(&view, "view");
        recorder.Name(&zone.Paths(), "paths");
        recorder.Name(zone.LocationAt(1, 2), "loc");
        view.OnRepaint = recorder.Slot<ZoneView&>("OnRepaint");
        view.OnSettingsChange = recorder.Slot<ZoneView&>("OnSettingsChange");
        view.OnZoneChangeInternal = recorder.Slot<ZoneView&>("OnZoneChangeInternal");
        view.OnZoneChange = recorder.Slot<ZoneView&>("OnZoneChange");
        view.OnSelectInternal = recorder.Slot<ZoneView&>("OnSelectInternal");
        view.OnSelect = recorder.Slot<ZoneView&>("OnSelect");
        view.OnLocationChange = recorder.Slot<Location&>("OnLocationChange");
        view.OnCenterChange = recorder.Slot<ZoneView&>("OnCenterChange");
        view.OnScaleChange = recorder.Slot<ZoneView&>("OnScaleChange");
        view.OnPathsChangeInternal = recorder.Slot<ZoneView::PathsSender>("OnPathsChangeInternal");
        view.OnPathChange = recorder.Slot<ZoneView::PathsSender>("OnPathChange");
        view.OnHoverChange = recorder.Slot<ZoneView&>("OnHoverChange");
    }

    // A path of the zone through the given locations.
    AutopilotPath& AddPath(std::initializer_list<std::pair<int, int>> points,
                           Zone* owner = nullptr) {
        Zone& target = owner != nullptr ? *owner : zone;
        auto path = std::make_unique<AutopilotPath>("route");
        for (const auto& [x, y] : points) {
            path->Points().Add(std::make_unique<PathPoint>(*target.LocationAt(x, y)));
        }
        AutopilotPath& added = *path;
        target.Paths().Add(std::move(path));
        return added;
    }

    TempDir dir;
    Zone zone{nullptr};
    Zone otherZone{nullptr};
    EventRecorder recorder;
    ZoneView view{dir / "missing.ini"};
};

} // namespace

TEST_F(ZoneViewTest, StartsFromDefaultsWithoutSettings) {
    EXPECT_EQ(view.CurrentZone(), nullptr);
    EXPECT_EQ(view.Scale(), 32);
    EXPECT_EQ(view.CenterX(), 0);
    EXPECT_EQ(view.CenterY(), 0);
    EXPECT_FALSE(view.Updating());
    EXPECT_FALSE(view.HoverTracking());
    for (bool on : {view.Grid(), view.Liner(), view.Radiation(), view.Monsters(), view.Kupol(),
                    view.Paths(), view.Roads(), view.Buildings(), view.Tpk(), view.Signs(),
                    view.MinimapMonsters(), view.MinimapRadiation(), view.MinimapPortals()}) {
        EXPECT_TRUE(on);
    }
    EXPECT_FALSE(view.Simple());
    EXPECT_FALSE(view.FogOfWar());
}

TEST(ZoneViewSettings, LoadsMapViewWithFallbacksAndRanges) {
    TempDir dir;
    const struct {
        const char* text;
        float scale, centerX, centerY;
    } cases[] = {
        {"[other]\nscale=64\n", 32, 0, 0},
        {"[Map-View]\nSCALE=64.5\ncenter-x=-12.25\ncenter-y=170\n", 64.5f, -12.25f, 170},
        {"[map-view]\nscale=300\ncenter-x=-200.5\ncenter-y=1e3\n", 256, -180, 180},
        {"[map-view]\nscale=5\ncenter-x=1,5\ncenter-y=nan\n", 16, 0, 0},
        {"[map-view]\nscale=35.2000007629395\n", 35.2f, 0, 0},
    };
    for (const auto& c : cases) {
        WriteFileBytes(dir / "s.ini", c.text);
        const ZoneView view(dir / "s.ini");
        EXPECT_EQ(view.Scale(), c.scale) << c.text;
        EXPECT_EQ(view.CenterX(), c.centerX) << c.text;
        EXPECT_EQ(view.CenterY(), c.centerY) << c.text;
    }

    WriteFileBytes(dir / "s.ini", "[map-view]\ngrid=0\nliner=yes\nkupol=2\nminimap-portals=0\n"
                                  "simple=1\nfogofwar=1\n");
    const ZoneView view(dir / "s.ini");
    EXPECT_FALSE(view.Grid());
    EXPECT_TRUE(view.Liner());
    EXPECT_TRUE(view.Kupol());
    EXPECT_FALSE(view.MinimapPortals());
    EXPECT_TRUE(view.MinimapRadiation());
    EXPECT_FALSE(view.Simple());
    EXPECT_FALSE(view.FogOfWar());
}

TEST_F(ZoneViewTest, SavesMapViewInOrderAndReadsItBack) {
    view.SetScale(35.2f);
    view.SetCenter(-12.75f, 100);
    view.SetGrid(false);
    view.SetMinimapRadiation(false);
    view.SetSimple(true);
    const auto name = dir / "orvelle.ini";
    WriteFileBytes(name, "[interface]\nlastmap=a.qmap\n");
    view.SaveSettings(name);
    EXPECT_EQ(ReadFileBytes(name), "[interface]\nlastmap=a.qmap\n\n[map-view]\n"
                                   "scale=35.2000007629395\ncenter-x=-12.75\ncenter-y=100\n"
                                   "grid=0\nliner=1\nradiation=1\nmonsters=1\nkupol=1\npaths=1\n"
                                   "roads=1\nbuildings=1\ntpk=1\nsigns=1\nminimap-monster=1\n"
                                   "minimap-radiation=0\nminimap-portals=1\n");
    const ZoneView reread(name);
    EXPECT_EQ(reread.Scale(), 35.2f);
    EXPECT_EQ(reread.CenterX(), -12.75f);
    EXPECT_FALSE(reread.Grid());
    EXPECT_FALSE(reread.MinimapRadiation());
    EXPECT_FALSE(reread.Simple());

    WriteFileBytes(dir / "plain", "");
    EXPECT_THROW(view.SaveSettings(dir / "plain" / "orvelle.ini"), std::runtime_error);
}

TEST_F(ZoneViewTest, EachLayerSwitchFiresRepaintThenSettingsChange) {
    const struct {
        void (ZoneView::*set)(bool);
        bool (ZoneView::*get)() const noexcept;
    } switches[] = {
        {&ZoneView::SetGrid, &ZoneView::Grid},
        {&ZoneView::SetLiner, &ZoneView::Liner},
        {&ZoneView::SetRadiation, &ZoneView::Radiation},
        {&ZoneView::SetMonsters, &ZoneView::Monsters},
        {&ZoneView::SetKupol, &ZoneView::Kupol},
        {&ZoneView::SetPaths, &ZoneView::Paths},
        {&ZoneView::SetRoads, &ZoneView::Roads},
        {&ZoneView::SetBuildings, &ZoneView::Buildings},
        {&ZoneView::SetTpk, &ZoneView::Tpk},
        {&ZoneView::SetSigns, &ZoneView::Signs},
        {&ZoneView::SetMinimapMonsters, &ZoneView::MinimapMonsters},
        {&ZoneView::SetMinimapRadiation, &ZoneView::MinimapRadiation},
        {&ZoneView::SetMinimapPortals, &ZoneView::MinimapPortals},
        {&ZoneView::SetSimple, &ZoneView::Simple},
        {&ZoneView::SetFogOfWar, &ZoneView::FogOfWar},
    };
    for (size_t i = 0; i < std::size(switches); ++i) {
        const auto& s = switches[i];
        const bool before = (view.*s.get)();
        (view.*s.set)(before);
        EXPECT_EQ(recorder.Take(), Events{}) << i;
        (view.*s.set)(!before);
        EXPECT_EQ((view.*s.get)(), !before) << i;
        EXPECT_EQ(recorder.Take(), (Events{"OnRepaint(view)", "OnSettingsChange(view)"})) << i;
    }
}

TEST_F(ZoneViewTest, ScaleIsClampedAndFiresOnlyOnChange) {
    const struct {
        float value;
        float expected;
        bool fires;
    } steps[] = {
        {32, 32, false},   {10, 16, true},   {15, 16, false},      {300, 256, true},
        {257, 256, false}, {kNaN, 16, true}, {64.5f, 64.5f, true},
    };
    for (const auto& s : steps) {
        view.SetScale(s.value);
        EXPECT_EQ(view.Scale(), s.expected) << s.value;
        EXPECT_EQ(recorder.Take(), s.fires ? Events{"OnScaleChange(view)"} : Events{}) << s.value;
    }
}

TEST_F(ZoneViewTest, CenterIsClampedAndFiresOnEveryCall) {
    const struct {
        float x, y;
        float expectedX, expectedY;
    } steps[] = {
        {200, -200, 180, -180},
        {200, -200, 180, -180},
        {kNaN, 12.5f, -180, 12.5f},
        {-180, 180, -180, 180},
    };
    for (const auto& s : steps) {
        view.SetCenter(s.x, s.y);
        EXPECT_EQ(view.CenterX(), s.expectedX);
        EXPECT_EQ(view.CenterY(), s.expectedY);
        EXPECT_EQ(recorder.Take(), Events{"OnCenterChange(view)"});
    }
}

TEST_F(ZoneViewTest, SelectionFiresItsPairOnChangeOnly) {
    Location* location = zone.LocationAt(1, 2);
    view.SetSelected(location);
    view.SetSelected(location);
    EXPECT_EQ(view.Selected(), location);
    view.SetSelected(nullptr);
    EXPECT_EQ(recorder.Take(), (Events{"OnSelectInternal(view)", "OnSelect(view)",
                                       "OnSelectInternal(view)", "OnSelect(view)"}));
}

TEST_F(ZoneViewTest, SetZoneRebindsAndClearsWhatWasSelected) {
    view.SetZone(&zone);
    EXPECT_EQ(recorder.Take(), (Events{"OnZoneChangeInternal(view)", "OnZoneChange(view)"}));
    view.SetZone(&zone);
    EXPECT_EQ(recorder.Take(), Events{});

    AutopilotPath& path = AddPath({{1, 2}, {2, 2}});
    recorder.Take();
    view.SetSelected(zone.LocationAt(1, 2));
    view.SetSelectedPath(&path);
    view.SetSelectedPathPoint(&path.Points()[1]);
    recorder.Take();

    view.SetZone(&otherZone);
    EXPECT_EQ(recorder.Take(),
              (Events{"OnSelectInternal(view)", "OnSelect(view)", "OnRepaint(view)",
                      "OnPathChange(view)", "OnZoneChangeInternal(view)", "OnZoneChange(view)"}));
    EXPECT_EQ(view.Selected(), nullptr);
    EXPECT_EQ(view.SelectedPath(), nullptr);
    EXPECT_EQ(view.SelectedPathPoint(), nullptr);
    EXPECT_FALSE(zone.OnLocationChange);
    EXPECT_FALSE(zone.OnPathsChange);
    EXPECT_TRUE(otherZone.OnLocationChange);
    EXPECT_TRUE(otherZone.OnPathsChange);

    // A point selected without a path is cleared by its own setter.
    view.SetSelectedPathPoint(&path.Points()[0]);
    recorder.Take();
    view.SetZone(nullptr);
    EXPECT_EQ(recorder.Take(), (Events{"OnRepaint(view)", "OnPathChange(view)",
                                       "OnZoneChangeInternal(view)", "OnZoneChange(view)"}));
    EXPECT_FALSE(otherZone.OnPathsChange);
}

TEST_F(ZoneViewTest, ForwardsChangesOfTheCurrentZone) {
    view.SetZone(&zone);
    recorder.Take();
    zone.LocationAt(1, 2)->SetRadiation(5);
    AddPath({{1, 2}});
    EXPECT_EQ(recorder.Take(), (Events{"OnLocationChange(loc)", "OnPathsChangeInternal(paths)",
                                       "OnPathChange(paths)"}));

    otherZone.LocationAt(1, 2)->SetRadiation(5);
    AddPath({{3, 3}}, &otherZone);
    EXPECT_EQ(recorder.Take(), Events{});
}

TEST_F(ZoneViewTest, PathSelectionDropsPointsOfOtherPaths) {
    view.SetZone(&zone);
    AutopilotPath& first = AddPath({{0, 0}, {0, 1}});
    AutopilotPath& second = AddPath({{5, 5}});
    recorder.Take();

    view.SetSelectedPath(&first);
    view.SetSelectedPathPoint(&first.Points()[1]);
    view.SetSelectedPathPoint(&first.Points()[1]);
    EXPECT_EQ(recorder.Take(), (Events{"OnRepaint(view)", "OnPathChange(view)", "OnRepaint(view)",
                                       "OnPathChange(view)"}));

    // The setter keeps a point of another path; the next path change drops it.
    view.SetSelectedPathPoint(&second.Points()[0]);
    EXPECT_EQ(view.SelectedPathPoint(), &second.Points()[0]);
    AddPath({{9, 9}});
    EXPECT_EQ(view.SelectedPathPoint(), nullptr);
    recorder.Take();

    view.SetSelectedPathPoint(&first.Points()[0]);
    view.SetSelectedPath(&second);
    EXPECT_EQ(view.SelectedPathPoint(), nullptr);
    view.SetSelectedPathPoint(&second.Points()[0]);
    view.SetSelectedPath(nullptr);
    EXPECT_EQ(view.SelectedPathPoint(), nullptr);
}

TEST_F(ZoneViewTest, DeletingTheSelectedPointClearsIt) {
    view.SetZone(&zone);
    AutopilotPath& path = AddPath({{0, 0}, {0, 1}, {0, 2}});
    view.SetSelectedPath(&path);
    view.SetSelectedPathPoint(&path.Points()[1]);
    recorder.Take();

    path.Points().Delete(0);
    EXPECT_EQ(view.SelectedPathPoint(), &path.Points()[0]); // another point keeps the selection
    path.Points().Delete(0);
    EXPECT_EQ(view.SelectedPathPoint(), nullptr);
    EXPECT_EQ(view.SelectedPath(), &path);
    EXPECT_EQ(recorder.Take(), (Events{"OnPathsChangeInternal(paths)", "OnPathChange(paths)",
                                       "OnPathsChangeInternal(paths)", "OnPathChange(paths)"}));
}

TEST_F(ZoneViewTest, UpdateSilencesTheZoneAndReplaysOnce) {
    view.SetZone(&zone);
    AutopilotPath& path = AddPath({{0, 0}, {0, 1}});
    view.SetSelectedPath(&path);
    view.SetSelectedPathPoint(&path.Points()[1]);
    recorder.Take();

    view.BeginUpdate();
    view.BeginUpdate();
    EXPECT_TRUE(view.Updating());
    zone.LocationAt(1, 2)->SetRadiation(3);
    path.Points().Clear();
    AddPath({{4, 4}});
    EXPECT_EQ(recorder.Take(), Events{});

    view.EndUpdate(); // the first one ends the update
    EXPECT_FALSE(view.Updating());
    EXPECT_EQ(view.SelectedPathPoint(), nullptr);
    EXPECT_EQ(recorder.Take(),
              (Events{"OnPathsChangeInternal(view)", "OnPathChange(view)", "OnSelect(view)"}));
    zone.LocationAt(1, 2)->SetRadiation(4);
    EXPECT_EQ(recorder.Take(), Events{"OnLocationChange(loc)"});
}

TEST_F(ZoneViewTest, UpdateWithoutZoneAndZoneSetDuringUpdate) {
    view.BeginUpdate();
    view.EndUpdate();
    EXPECT_FALSE(view.Updating());
    EXPECT_EQ(recorder.Take(), Events{});

    // A zone made current during an update is bound at once; its locations stay silent until
    // the update ends.
    view.BeginUpdate();
    view.SetZone(&zone);
    recorder.Take();
    EXPECT_TRUE(zone.OnPathsChange);
    zone.LocationAt(1, 2)->SetRadiation(3);
    EXPECT_EQ(recorder.Take(), Events{});
    view.EndUpdate();
    EXPECT_EQ(recorder.Take(),
              (Events{"OnPathsChangeInternal(view)", "OnPathChange(view)", "OnSelect(view)"}));
}

TEST_F(ZoneViewTest, HoverFiresOnlyWhileTracking) {
    view.SetHover(zone.LocationAt(1, 2));
    EXPECT_EQ(view.Hover(), zone.LocationAt(1, 2));
    EXPECT_EQ(recorder.Take(), Events{});

    view.SetHoverTracking(true);
    view.SetHoverTracking(true);
    EXPECT_EQ(recorder.Take(), Events{"OnRepaint(view)"});

    view.SetHover(zone.LocationAt(1, 2));
    view.SetHover(nullptr);
    EXPECT_EQ(recorder.Take(), Events{"OnHoverChange(view)"});
}

TEST(ZoneViewLifetime, DetachesFromTheZoneWhenDestroyed) {
    TempDir dir;
    Zone zone(nullptr);
    {
        ZoneView view(dir / "missing.ini");
        view.SetZone(&zone);
        EXPECT_TRUE(zone.OnLocationChange);
    }
    EXPECT_FALSE(zone.OnLocationChange);
    EXPECT_FALSE(zone.OnPathsChange);
    zone.LocationAt(0, 0)->SetRadiation(1);
}
