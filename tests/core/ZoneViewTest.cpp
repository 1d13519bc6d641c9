/*
 * Tests ZoneView on its own and bound to zones. The tests cover defaults when no settings file
 * exists, reading and writing the [map-view] section with clamped values, and the signals each
 * setter fires. They also cover forwarding of the current zone's location and path events,
 * detaching from zones, the rules for selecting paths and points, and batching with
 * BeginUpdate/EndUpdate and the ZoneViewUpdate guard. The fixture names its objects in an
 * EventRecorder and listens to all nine view signals. Each test then compares the ordered
 * "signal(sender)" strings collected since the last Take.
 */
#include "core/view/ZoneView.h"

#include "core/model/Zone.h"
#include "core/settings/IniFile.h"
#include "support/EventRecorder.h"
#include "support/TestSupport.h"
#include "core/view/LayerSwitch.h"
#include "core/view/ZoneViewUpdate.h"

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

// Setters turn NaN into the lower bound of their range: a scale of NaN becomes 16 and a centre x
// of NaN becomes -180.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ZoneViewTest : public testing::Test {
protected:
    // The names let the recorder label events by their sender. Signals raised by the view itself
    // read "(view)". Forwarded zone events keep their original sender, for example
    // "locationChanged(loc)" for location (1, 2).
    ZoneViewTest() {
        recorder_.Name(&view_, "view");
        recorder_.Name(&zone_.Paths(), "paths");
        recorder_.Name(zone_.LocationAt(1, 2), "loc");
        recorder_.Listen(view_.repaintNeeded, "repaintNeeded");
        recorder_.Listen(view_.settingsChanged, "settingsChanged");
        recorder_.Listen(view_.zoneChanged, "zoneChanged");
        recorder_.Listen(view_.selectionChanged, "selectionChanged");
        recorder_.Listen(view_.locationChanged, "locationChanged");
        recorder_.Listen(view_.centerChanged, "centerChanged");
        recorder_.Listen(view_.scaleChanged, "scaleChanged");
        recorder_.Listen(view_.pathsChanged, "pathsChanged");
        recorder_.Listen(view_.hoverChanged, "hoverChanged");
    }

    // A path of the zone through the given locations.
    AutopilotPath& AddPath(std::initializer_list<std::pair<int, int>> points,
                           Zone* owner = nullptr) {
        // A null owner means the fixture zone. The points are taken from the target zone, so a
        // path added to otherZone_ refers to that zone's own locations.
        Zone& target = owner != nullptr ? *owner : zone_;
        auto path = std::make_unique<AutopilotPath>("route");
        for (const auto& [x, y] : points) {
            path->Points().Add(std::make_unique<PathPoint>(*target.LocationAt(x, y)));
        }
        // The reference is taken before ownership moves into the zone's list. It stays valid while
        // the path remains in that list, and adding the path fires the zone's pathsChanged.
        AutopilotPath& added = *path;
        target.Paths().Add(std::move(path));
        return added;
    }

    TempDir dir_;
    Zone zone_{nullptr};
    Zone otherZone_{nullptr};
    EventRecorder recorder_;
    // Members are built in declaration order, so dir_ exists before the view reads a file that is
    // absent from it. Destruction runs in reverse, so view_ goes first and disconnects while both
    // zones still exist.
    ZoneView view_{IniFile(dir_ / "missing.ini")};
};

} // namespace

TEST_F(ZoneViewTest, StartsFromDefaultsWithoutSettings) {
    EXPECT_EQ(view_.CurrentZone(), nullptr);
    // With no settings file, the scale defaults to 32 and the centre to (0, 0).
    EXPECT_EQ(view_.Scale(), 32);
    EXPECT_EQ(view_.CenterX(), 0);
    EXPECT_EQ(view_.CenterY(), 0);
    EXPECT_FALSE(view_.Updating());
    EXPECT_FALSE(view_.HoverTracking());
    for (bool on :
         {view_.Grid(), view_.Liner(), view_.Radiation(), view_.Monsters(), view_.Domes(),
          view_.Paths(), view_.Roads(), view_.Buildings(), view_.ClanTeleports(), view_.Signs(),
          view_.MinimapMonsters(), view_.MinimapRadiation(), view_.MinimapPortals()}) {
        EXPECT_TRUE(on);
    }
    EXPECT_FALSE(view_.Simple());
    EXPECT_FALSE(view_.FogOfWar());
}

// A wrong section leaves the defaults. Section and key names match regardless of case. Scale is
// clamped to 16..256, so 300 gives 256 and 5 gives 16, and the centre is clamped to -180..180.
// "1,5" and "nan" leave the centre at 0, and the long decimal reads back exactly as 35.2f.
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
        const ZoneView view{IniFile(dir / "s.ini")};
        EXPECT_EQ(view.Scale(), c.scale) << c.text;
        EXPECT_EQ(view.CenterX(), c.centerX) << c.text;
        EXPECT_EQ(view.CenterY(), c.centerY) << c.text;
    }

    // grid=0 turns the grid off. liner=yes and kupol=2 leave layers on that default to on, so they
    // only show that odd values don't turn a layer off. simple=1 and fogofwar=1 still read as off,
    // so those two are not loaded from this section.
    WriteFileBytes(dir / "s.ini", "[map-view]\ngrid=0\nliner=yes\nkupol=2\nminimap-portals=0\n"
                                  "simple=1\nfogofwar=1\n");
    const ZoneView view{IniFile(dir / "s.ini")};
    EXPECT_FALSE(view.Grid());
    EXPECT_TRUE(view.Liner());
    EXPECT_TRUE(view.Domes());
    EXPECT_FALSE(view.MinimapPortals());
    EXPECT_TRUE(view.MinimapRadiation());
    EXPECT_FALSE(view.Simple());
    EXPECT_FALSE(view.FogOfWar());
}

// Saving keeps the existing section and appends [map-view] after a blank line, with every key in a
// fixed order. The scale is written with enough digits for 35.2f to read back exactly. No simple
// key is written, so the reread view reports Simple as false.
TEST_F(ZoneViewTest, SavesMapViewInOrderAndReadsItBack) {
    view_.SetScale(35.2f);
    view_.SetCenter(-12.75f, 100);
    view_.SetGrid(false);
    view_.SetMinimapRadiation(false);
    view_.SetSimple(true);
    const auto name = dir_ / "orvelle.ini";
    WriteFileBytes(name, "[interface]\nlastmap=a.qmap\n");
    IniFile settings(name);
    view_.SaveSettings(settings);
    settings.Save();
    EXPECT_EQ(ReadFileBytes(name), "[interface]\nlastmap=a.qmap\n\n[map-view]\n"
                                   "scale=35.2000007629395\ncenter-x=-12.75\ncenter-y=100\n"
                                   "grid=0\nliner=1\nradiation=1\nmonsters=1\nkupol=1\npaths=1\n"
                                   "roads=1\nbuildings=1\ntpk=1\nsigns=1\nminimap-monster=1\n"
                                   "minimap-radiation=0\nminimap-portals=1\n");
    const ZoneView reread{IniFile(name)};
    EXPECT_EQ(reread.Scale(), 35.2f);
    EXPECT_EQ(reread.CenterX(), -12.75f);
    EXPECT_FALSE(reread.Grid());
    EXPECT_FALSE(reread.MinimapRadiation());
    EXPECT_FALSE(reread.Simple());
}

// Each switch pairs a getter and a setter through member pointers. Setting the current value fires
// nothing, while flipping it fires repaintNeeded and then settingsChanged.
TEST_F(ZoneViewTest, EachLayerSwitchFiresRepaintThenSettingsChange) {
    ASSERT_FALSE(LayerSwitches().empty());
    for (const LayerSwitch& s : LayerSwitches()) {
        const bool before = (view_.*s.get)();
        (view_.*s.set)(before);
        EXPECT_EQ(recorder_.Take(), Events{}) << s.name;
        (view_.*s.set)(!before);
        EXPECT_EQ((view_.*s.get)(), !before) << s.name;
        EXPECT_EQ(recorder_.Take(), (Events{"repaintNeeded(view)", "settingsChanged(view)"}))
            << s.name;
    }
}

// The steps run in order on one view, so each compares with the value left by the previous step.
// For example, 15 clamps to 16, which is already stored, so nothing fires. NaN fires because it
// moves the scale from 256 down to 16.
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
        view_.SetScale(s.value);
        EXPECT_EQ(view_.Scale(), s.expected) << s.value;
        EXPECT_EQ(recorder_.Take(), s.fires ? Events{"scaleChanged(view)"} : Events{}) << s.value;
    }
}

// Unlike the scale, the centre fires centerChanged on every call: the second step repeats the
// first and still fires.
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
        view_.SetCenter(s.x, s.y);
        EXPECT_EQ(view_.CenterX(), s.expectedX);
        EXPECT_EQ(view_.CenterY(), s.expectedY);
        EXPECT_EQ(recorder_.Take(), Events{"centerChanged(view)"});
    }
}

// Selecting the same location twice fires once, and clearing the selection fires again, for two
// events in all.
TEST_F(ZoneViewTest, SelectionFiresItsPairOnChangeOnly) {
    Location* location = zone_.LocationAt(1, 2);
    view_.SetSelected(location);
    view_.SetSelected(location);
    EXPECT_EQ(view_.Selected(), location);
    view_.SetSelected(nullptr);
    EXPECT_EQ(recorder_.Take(), (Events{"selectionChanged(view)", "selectionChanged(view)"}));
}

// Setting the same zone again is silent. Switching zones clears the location selection and then
// the path selection, so zoneChanged comes last. Each zone's signals gain or lose exactly one
// listener.
TEST_F(ZoneViewTest, SetZoneRebindsAndClearsWhatWasSelected) {
    view_.SetZone(&zone_);
    EXPECT_EQ(recorder_.Take(), (Events{"zoneChanged(view)"}));
    view_.SetZone(&zone_);
    EXPECT_EQ(recorder_.Take(), Events{});

    AutopilotPath& path = AddPath({{1, 2}, {2, 2}});
    recorder_.Take();
    view_.SetSelected(zone_.LocationAt(1, 2));
    view_.SetSelectedPath(&path);
    view_.SetSelectedPathPoint(&path.Points()[1]);
    recorder_.Take();

    view_.SetZone(&otherZone_);
    EXPECT_EQ(recorder_.Take(), (Events{"selectionChanged(view)", "repaintNeeded(view)",
                                        "pathsChanged(view)", "zoneChanged(view)"}));
    EXPECT_EQ(view_.Selected(), nullptr);
    EXPECT_EQ(view_.SelectedPath(), nullptr);
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    EXPECT_EQ(zone_.locationChanged.ListenerCount(), 0u);
    EXPECT_EQ(zone_.pathsChanged.ListenerCount(), 0u);
    EXPECT_EQ(otherZone_.locationChanged.ListenerCount(), 1u);
    EXPECT_EQ(otherZone_.pathsChanged.ListenerCount(), 1u);

    // A point selected without a path is cleared by its own setter.
    view_.SetSelectedPathPoint(&path.Points()[0]);
    // No location is selected now, so leaving the zone fires no selectionChanged. The selected
    // point still causes repaintNeeded and pathsChanged.
    recorder_.Take();
    view_.SetZone(nullptr);
    EXPECT_EQ(recorder_.Take(),
              (Events{"repaintNeeded(view)", "pathsChanged(view)", "zoneChanged(view)"}));
    EXPECT_EQ(otherZone_.pathsChanged.ListenerCount(), 0u);
}

// Only the current zone is forwarded: the radiation change and the new path in otherZone_ produce
// no events.
TEST_F(ZoneViewTest, ForwardsChangesOfTheCurrentZone) {
    view_.SetZone(&zone_);
    recorder_.Take();
    zone_.LocationAt(1, 2)->SetRadiation(5);
    AddPath({{1, 2}});
    EXPECT_EQ(recorder_.Take(), (Events{"locationChanged(loc)", "pathsChanged(paths)"}));

    otherZone_.LocationAt(1, 2)->SetRadiation(5);
    AddPath({{3, 3}}, &otherZone_);
    EXPECT_EQ(recorder_.Take(), Events{});
}

// Listeners of a zone come and go independently: neither a second view, nor another listener,
// nor an update of one view takes the zone's events away from the others.
TEST_F(ZoneViewTest, OtherListenersOfTheZoneTakeNothingFromTheView) {
    view_.SetZone(&zone_);
    int otherLocations = 0;
    int otherPaths = 0;
    const Connection locations =
        zone_.locationChanged.Connect([&otherLocations](Location&) { ++otherLocations; });
    const Connection paths =
        zone_.pathsChanged.Connect([&otherPaths](AutopilotPathList&) { ++otherPaths; });
    // A second view bound to the same zone adds its own listeners beside the first view's and
    // beside the plain lambdas.
    auto secondView = std::make_unique<ZoneView>(IniFile(dir_ / "missing.ini"));
    int secondHeard = 0;
    const Connection second =
        secondView->locationChanged.Connect([&secondHeard](Location&) { ++secondHeard; });
    secondView->SetZone(&zone_);
    recorder_.Take();

    zone_.LocationAt(1, 2)->SetRadiation(5);
    AddPath({{1, 2}});
    EXPECT_EQ(recorder_.Take(), (Events{"locationChanged(loc)", "pathsChanged(paths)"}));
    EXPECT_EQ(otherLocations, 1);
    EXPECT_EQ(otherPaths, 1);
    EXPECT_EQ(secondHeard, 1);

    {
        // An update on the second view silences only that view's forwarding. The first view and
        // the lambda still hear the change, and secondHeard stays at 1.
        const ZoneViewUpdate update(*secondView);
        zone_.LocationAt(1, 2)->SetRadiation(6);
    }
    EXPECT_EQ(recorder_.Take(), Events{"locationChanged(loc)"});
    EXPECT_EQ(otherLocations, 2);
    EXPECT_EQ(secondHeard, 1);

    // Destroying the second view removes only its own listeners. That leaves exactly the first
    // view and the lambda held by `locations`.
    secondView.reset();
    zone_.LocationAt(1, 2)->SetRadiation(7);
    EXPECT_EQ(recorder_.Take(), Events{"locationChanged(loc)"});
    EXPECT_EQ(otherLocations, 3);
    EXPECT_EQ(zone_.locationChanged.ListenerCount(), 2u);
}

// The guard ends the update from its destructor during unwinding. The end then fires pathsChanged
// and selectionChanged, and it never replays the silenced locationChanged.
TEST_F(ZoneViewTest, UpdateGuardEndsTheUpdateWhenTheChangeThrows) {
    view_.SetZone(&zone_);
    recorder_.Take();
    EXPECT_THROW(
        {
            const ZoneViewUpdate update(view_);
            EXPECT_TRUE(view_.Updating());
            zone_.LocationAt(1, 2)->SetRadiation(3);
            throw std::runtime_error("failed half-way");
        },
        std::runtime_error);
    EXPECT_FALSE(view_.Updating());
    EXPECT_EQ(recorder_.Take(), (Events{"pathsChanged(view)", "selectionChanged(view)"}));
}

TEST_F(ZoneViewTest, PathSelectionDropsPointsOfOtherPaths) {
    view_.SetZone(&zone_);
    AutopilotPath& first = AddPath({{0, 0}, {0, 1}});
    AutopilotPath& second = AddPath({{5, 5}});
    recorder_.Take();

    // Selecting a path fires repaintNeeded and pathsChanged, and so does selecting one of its
    // points. Repeating the same point fires nothing.
    view_.SetSelectedPath(&first);
    view_.SetSelectedPathPoint(&first.Points()[1]);
    view_.SetSelectedPathPoint(&first.Points()[1]);
    EXPECT_EQ(recorder_.Take(), (Events{"repaintNeeded(view)", "pathsChanged(view)",
                                        "repaintNeeded(view)", "pathsChanged(view)"}));

    // The setter keeps a point of another path; the next path change drops it.
    view_.SetSelectedPathPoint(&second.Points()[0]);
    EXPECT_EQ(view_.SelectedPathPoint(), &second.Points()[0]);
    // Adding a path raises the zone's pathsChanged, and the view then drops a selected point that
    // is not in the selected path.
    AddPath({{9, 9}});
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    recorder_.Take();

    view_.SetSelectedPathPoint(&first.Points()[0]);
    // Switching to another path drops a point of the old one, and clearing the path drops any
    // point.
    view_.SetSelectedPath(&second);
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    view_.SetSelectedPathPoint(&second.Points()[0]);
    view_.SetSelectedPath(nullptr);
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
}

TEST_F(ZoneViewTest, DeletingTheSelectedPointClearsIt) {
    view_.SetZone(&zone_);
    AutopilotPath& path = AddPath({{0, 0}, {0, 1}, {0, 2}});
    view_.SetSelectedPath(&path);
    view_.SetSelectedPathPoint(&path.Points()[1]);
    recorder_.Take();

    // Deleting index 0 shifts the selected point down to index 0, and the pointer comparison shows
    // it is still the same selected object. The second delete removes that point itself, which
    // clears the point but keeps the path. Each delete arrives as a forwarded pathsChanged(paths).
    path.Points().Delete(0);
    EXPECT_EQ(view_.SelectedPathPoint(), &path.Points()[0]); // another point keeps the selection
    path.Points().Delete(0);
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    EXPECT_EQ(view_.SelectedPath(), &path);
    EXPECT_EQ(recorder_.Take(), (Events{"pathsChanged(paths)", "pathsChanged(paths)"}));
}

TEST_F(ZoneViewTest, UpdateSilencesTheZoneAndReplaysOnce) {
    view_.SetZone(&zone_);
    AutopilotPath& path = AddPath({{0, 0}, {0, 1}});
    view_.SetSelectedPath(&path);
    view_.SetSelectedPathPoint(&path.Points()[1]);
    recorder_.Take();

    // Updates don't nest by count: after two BeginUpdate calls, a single EndUpdate ends the
    // update.
    view_.BeginUpdate();
    view_.BeginUpdate();
    EXPECT_TRUE(view_.Updating());
    zone_.LocationAt(1, 2)->SetRadiation(3);
    path.Points().Clear();
    AddPath({{4, 4}});
    EXPECT_EQ(recorder_.Take(), Events{});

    view_.EndUpdate(); // the first one ends the update
    EXPECT_FALSE(view_.Updating());
    // Clearing the path's points during the update removed the selected point, so it is dropped
    // when the update ends. The end fires just one pathsChanged and one selectionChanged.
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    EXPECT_EQ(recorder_.Take(), (Events{"pathsChanged(view)", "selectionChanged(view)"}));
    zone_.LocationAt(1, 2)->SetRadiation(4);
    // Once the update is over, location events are forwarded again.
    EXPECT_EQ(recorder_.Take(), Events{"locationChanged(loc)"});
}

TEST_F(ZoneViewTest, UpdateWithoutZoneAndZoneSetDuringUpdate) {
    // Without a zone, ending an update fires nothing.
    view_.BeginUpdate();
    view_.EndUpdate();
    EXPECT_FALSE(view_.Updating());
    EXPECT_EQ(recorder_.Take(), Events{});

    // A zone made current during an update is bound at once; its locations stay silent until
    // the update ends.
    view_.BeginUpdate();
    view_.SetZone(&zone_);
    recorder_.Take();
    // The zone's pathsChanged already has the view as a listener while the update is still open.
    EXPECT_EQ(zone_.pathsChanged.ListenerCount(), 1u);
    zone_.LocationAt(1, 2)->SetRadiation(3);
    EXPECT_EQ(recorder_.Take(), Events{});
    view_.EndUpdate();
    EXPECT_EQ(recorder_.Take(), (Events{"pathsChanged(view)", "selectionChanged(view)"}));
}

// Without tracking, SetHover stores the location silently. Turning tracking on fires repaintNeeded
// once, and the repeated call is silent. While tracking, only a real change of hover fires
// hoverChanged.
TEST_F(ZoneViewTest, HoverFiresOnlyWhileTracking) {
    view_.SetHover(zone_.LocationAt(1, 2));
    EXPECT_EQ(view_.Hover(), zone_.LocationAt(1, 2));
    EXPECT_EQ(recorder_.Take(), Events{});

    view_.SetHoverTracking(true);
    view_.SetHoverTracking(true);
    EXPECT_EQ(recorder_.Take(), Events{"repaintNeeded(view)"});

    view_.SetHover(zone_.LocationAt(1, 2));
    view_.SetHover(nullptr);
    EXPECT_EQ(recorder_.Take(), Events{"hoverChanged(view)"});
}

TEST(ZoneViewLifetime, DetachesFromTheZoneWhenDestroyed) {
    TempDir dir;
    Zone zone(nullptr);
    {
        ZoneView view{IniFile(dir / "missing.ini")};
        view.SetZone(&zone);
        EXPECT_EQ(zone.locationChanged.ListenerCount(), 1u);
    }
    EXPECT_EQ(zone.locationChanged.ListenerCount(), 0u);
    EXPECT_EQ(zone.pathsChanged.ListenerCount(), 0u);
    // The zone no longer has listeners, so this change reaches nothing from the destroyed view.
    zone.LocationAt(0, 0)->SetRadiation(1);
}
