/*
 * Tests the zone renderer through the ViewportTest fixture, which is renamed ZoneRenderer so that
 * the test names read as the renderer's. Each test edits locations of the fixture's zone through
 * At, sets view switches, centre and scale through view_, then renders with MapFrame or
 * SharpMapFrame. It compares pixels read with PixelAt or MapColor against texture colours and skin
 * colours, blended where a tint is expected. In these frames location (0, 0) starts at pixel (160,
 * 88), and at scale 32 each location is 32 pixels wide, with y growing downwards.
 */
#include "display/ZoneRenderer.h"

#include "display/ViewportFixture.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Building.h"
#include "core/model/Date.h"
#include "core/model/Location.h"

#include <functional>
#include <memory>

// Named one by one: the fixture is called ZoneRenderer like the display's class.
using orvelle::Building;
using orvelle::Color;
using orvelle::LocalWallClockSeconds;
using orvelle::Location;
using orvelle::LocationFlag;
using namespace orvelle::test;

using ZoneRenderer = ViewportTest;

namespace {

// Compares colours through Near with a tolerance of 3 and prints both colours on failure, so
// blending and rounding in the frame do not fail a test.
#define EXPECT_COLOR(actual, expected)                                                             \
    EXPECT_TRUE(Near(actual, expected, 3)) << Describe(actual) << " expected " << Describe(expected)

} // namespace

// Without a zone, a pixel at each corner and one inside location (0, 0) stay black, even with a
// selected location and the liner switched on.
TEST_F(ZoneRenderer, ClearsToBlackWithoutAZone) {
    view_->SetSelected(&At(0, 0));
    view_->SetLiner(true);
    view_->SetZone(nullptr);
    const QImage frame = MapFrame();
    for (const QPoint p : {QPoint(0, 0), QPoint(176, 104), QPoint(319, 239)}) {
        EXPECT_COLOR(PixelAt(frame, p.x(), p.y()), QColor(0, 0, 0));
    }
}

TEST_F(ZoneRenderer, PicksLocationsUnderPixels) {
    struct Case {
        float px, py;
        int x, y;
    };
    // Column is (px − 160) / 32 and row is (py − 88) / 32, rounded down: (319.9, 239.9) gives 4.99
    // and 4.75, so (4, 4). The point (160, 120) on the lower edge still picks row 0, while 120.1
    // is in row 1.
    const Case cases[] = {{160, 120, 0, 0},
                          {176, 104, 0, 0},
                          {159.9f, 120.1f, -1, 1},
                          {0, 0, -5, -3},
                          {319.9f, 239.9f, 4, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(port_->LocationAt(c.px, c.py), &At(c.x, c.y)) << c.px << "," << c.py;
    }
    // With (180, 180) at the centre, (100, 100) lies two columns left in the centre row, at (178,
    // 180). (300, 200) lies at (184, 183), where no location is expected.
    view_->SetCenter(180, 180);
    EXPECT_EQ(port_->LocationAt(300, 200), nullptr);
    EXPECT_EQ(port_->LocationAt(100, 100), &At(178, 180));
    // Once the zone is removed, even the centre pixel picks nothing.
    view_->SetZone(nullptr);
    EXPECT_EQ(port_->LocationAt(160, 120), nullptr);
}

TEST_F(ZoneRenderer, DrawsGroundTexturedOrSimple) {
    At(1, 0).SetGround(1);
    At(2, 0).SetGround(7);
    At(3, 0).SetGround(200); // no code of the vocabulary: drawn like unknown
    struct Case {
        int x;
        QColor textured, simple;
    };
    // Location 0 keeps its default ground and shows water. Code 200 is expected to look like code
    // 7: white when textured, black when simple.
    const Case cases[] = {
        {0, kWaterTexture, QColor(45, 92, 172)},
        {1, kGrassTexture, QColor(86, 97, 24)},
        {2, QColor(255, 255, 255), QColor(0, 0, 0)},
        {3, QColor(255, 255, 255), QColor(0, 0, 0)},
    };
    const QImage textured = MapFrame();
    view_->SetSimple(true);
    const QImage simple = MapFrame();
    for (const Case& c : cases) {
        EXPECT_COLOR(MapColor(textured, c.x, 0), c.textured) << "x " << c.x;
        EXPECT_COLOR(MapColor(simple, c.x, 0), c.simple) << "x " << c.x;
    }
    // Outside the zone the surface keeps the clear colour.
    view_->SetCenter(-180, 0);
    // Column (100 − 160) / 32 rounds down to −2, which is location −182 with this centre, beside
    // the zone.
    EXPECT_COLOR(PixelAt(MapFrame(), 100, 120), QColor(0, 0, 0));
}

TEST_F(ZoneRenderer, DrawsManualAndAutomaticRoadForms) {
    Location& manual = At(0, 0);
    manual.SetRoadType(2);
    manual.SetAutoRoadForm(false);
    manual.SetRoadForm(0x08); // towards the right
    Location& automatic = At(2, 0);
    automatic.SetRoadType(1); // no neighbouring roads: the four diagonals
    Location& none = At(-2, 0);
    none.SetRoadType(2);
    none.SetAutoRoadForm(false); // manual form 0: no road drawn

    // The manual form 0x08 covers only the right half (0.8 across), not the left half or the top.
    // The automatic trail covers the corners but not the edge middles. The manual form 0 leaves
    // only water.
    const struct {
        int x;
        double fx, fy;
        QColor expected;
    } cases[] = {
        {0, 0.8, 0.5, kHighwayTexture}, {0, 0.2, 0.5, kWaterTexture},
        {0, 0.5, 0.2, kWaterTexture},   {2, 0.15, 0.15, kTrailTexture},
        {2, 0.85, 0.85, kTrailTexture}, {2, 0.5, 0.1, kWaterTexture},
        {2, 0.9, 0.5, kWaterTexture},   {-2, 0.15, 0.15, kWaterTexture},
        {-2, 0.8, 0.5, kWaterTexture},
    };
    const QImage frame = MapFrame();
    for (const auto& c : cases) {
        EXPECT_COLOR(MapColor(frame, c.x, 0, c.fx, c.fy), c.expected)
            << "x " << c.x << " at " << c.fx << "," << c.fy;
    }
    // With roads switched off, the highway's right half shows water again.
    view_->SetRoads(false);
    EXPECT_COLOR(MapColor(MapFrame(), 0, 0, 0.8, 0.5), kWaterTexture);
}

// Each case tints its own location, and the expected colour is water blended with the layer's skin
// colour at the alpha the threshold gives.
TEST_F(ZoneRenderer, TintsByThresholds) {
    const QColor water = kWaterTexture;
    const Color radiation = skin_->radiationColor;
    const auto radiationTint = [&](float alpha) {
        return Color{radiation.red, radiation.green, radiation.blue, alpha};
    };
    // The radiation alpha is the skin's alpha plus radiation / 128, capped at 0.5: 1 adds 1/128,
    // 64 adds exactly 0.5, and 300 stays at 0.5.
    const float base = radiation.alpha;
    const int64_t now = LocalWallClockSeconds();
    struct Case {
        const char* name;
        std::function<void(Location&)> edit;
        QColor expected;
    };
    // Monsters tint only from level 6 up. Locked and protected tints stack in that order. A fog
    // age of d days darkens with alpha d / 365, so 400 days gives black. The extra minute keeps
    // each age just past whole days.
    const Case cases[] = {
        {"dome", [](Location& l) { l.Set(LocationFlag::Dome, true); },
         Blend(water, skin_->domeColor)},
        {"monsters at level 5", [](Location& l) { l.SetMonsterLevel(5); }, water},
        {"monsters at level 6", [](Location& l) { l.SetMonsterLevel(6); },
         Blend(water, skin_->monsterColor)},
        {"radiation 1", [](Location& l) { l.SetRadiation(1); },
         Blend(water, radiationTint(1.0f / 128 + base))},
        {"radiation 64", [](Location& l) { l.SetRadiation(64); },
         Blend(water, radiationTint(0.5f + base))},
        {"radiation 300", [](Location& l) { l.SetRadiation(300); },
         Blend(water, radiationTint(0.5f + base))},
        {"locked", [](Location& l) { l.Set(LocationFlag::Locked, true); },
         Blend(water, skin_->lockedColor)},
        {"protected", [](Location& l) { l.Set(LocationFlag::Protected, true); },
         Blend(water, skin_->protectedColor)},
        {"locked and protected",
         [](Location& l) {
             l.Set(LocationFlag::Locked, true);
             l.Set(LocationFlag::Protected, true);
         },
         Blend(Blend(water, skin_->lockedColor), skin_->protectedColor)},
        {"building of the highest kind ever added",
         [](Location& l) {
             // Kind 5 decides the picture although kind −1 is added after it.
             l.MutableBuildings().Add(std::make_unique<Building>(5, 1));
             l.MutableBuildings().Add(std::make_unique<Building>(-1, 2));
         },
         kPortalTexture},
        {"fog of an unknown update time", [](Location&) {}, water},
        {"fog of today", [now](Location& l) { l.SetUpdated(static_cast<int32_t>(now - 60)); },
         water},
        {"fog of 100 days",
         [now](Location& l) { l.SetUpdated(static_cast<int32_t>(now - 100 * 86400 - 60)); },
         Blend(water, {0, 0, 0, 100.0f / 365})},
        {"fog of 400 days",
         [now](Location& l) { l.SetUpdated(static_cast<int32_t>(now - 400 * 86400 - 60)); },
         QColor(0, 0, 0)},
    };
    // Fog of war is switched on only here, so the fog cases have an effect.
    view_->SetFogOfWar(true);
    // One location per case, eight to a row.
    const auto place = [](int i) { return std::pair(i % 8 - 4, i / 8 - 2); };
    // With eight to a row, case 0 sits at (−4, −2), case 8 at (−4, −1) and case 12 at (0, −1).
    for (int i = 0; i < std::ssize(cases); ++i) {
        cases[i].edit(At(place(i).first, place(i).second));
    }
    const QImage frame = MapFrame();
    for (int i = 0; i < std::ssize(cases); ++i) {
        EXPECT_COLOR(MapColor(frame, place(i).first, place(i).second), cases[i].expected)
            << cases[i].name;
    }
}

// Every layer is set on one location, including a 50-day update time, and each layer's switch is
// turned off; plain water is expected. SetSigns(false) is the switch that removes the protected
// tint.
TEST_F(ZoneRenderer, HidesLayersWithTheirSwitches) {
    Location& l = At(0, 0);
    l.Set(LocationFlag::Dome, true);
    l.SetMonsterLevel(9);
    l.SetRadiation(10);
    l.Set(LocationFlag::Protected, true);
    l.MutableBuildings().Add(std::make_unique<Building>(5, 1));
    l.SetUpdated(static_cast<int32_t>(LocalWallClockSeconds() - 50 * 86400));
    view_->SetDomes(false);
    view_->SetMonsters(false);
    view_->SetRadiation(false);
    view_->SetSigns(false);
    view_->SetBuildings(false);
    EXPECT_COLOR(MapColor(MapFrame(), 0, 0), kWaterTexture);
}

TEST_F(ZoneRenderer, PlacesMarkersInTheirCorners) {
    // At scale 32 with the reference size 32 the corner markers are a third of a location.
    At(0, 0).Set(LocationFlag::ClanTeleport, true);
    At(1, 0).Set(LocationFlag::Unique, true);
    At(2, 0).SetSign(1);
    const struct {
        int x;
        double fx, fy;
        QColor expected;
    } cases[] = {
        {0, 0.1, 0.9, kClanTeleportSign}, {0, 0.4, 0.9, kWaterTexture},
        {0, 0.1, 0.6, kWaterTexture},     {1, 0.1, 0.1, kUniqueSign},
        {1, 0.4, 0.1, kWaterTexture},     {1, 0.1, 0.4, kWaterTexture},
        {2, 0.75, 0.75, kSign1},          {2, 0.25, 0.75, kWaterTexture},
        {2, 0.75, 0.25, kWaterTexture},
    };
    const QImage frame = MapFrame();
    for (const auto& c : cases) {
        EXPECT_COLOR(MapColor(frame, c.x, 0, c.fx, c.fy), c.expected)
            << "x " << c.x << " at " << c.fx << "," << c.fy;
    }
    // At scale 16 they grow to half a location.
    view_->SetScale(16);
    const QImage small = SharpMapFrame();
    // At scale 16 the clan teleport marker covers the lower-left half of the location. The point
    // (0.4, 0.6) is inside it here, while at scale 32 the points 0.4 across and 0.6 down were
    // still water.
    const QPoint clanTeleport(160 + 16 * 0 + 6,
                              120 - 8 + 16 * 0 + 2); // (0.4, 0.6) of location (0, 0)
    EXPECT_COLOR(PixelAt(small, clanTeleport.x(), clanTeleport.y()), kClanTeleportSign);
}

TEST_F(ZoneRenderer, LayersByDrawingOrderWithoutDepthTest) {
    // A marker drawn before a tint of the same location is tinted too.
    static_assert(!orvelle::ZoneRenderer::kDepthTest);
    // The monster tint is drawn after the marker, so the marker's pixel is expected blended with
    // the monster colour rather than pure.
    At(0, 0).Set(LocationFlag::ClanTeleport, true);
    At(0, 0).SetMonsterLevel(6);
    EXPECT_COLOR(MapColor(MapFrame(), 0, 0, 0.1, 0.9),
                 Blend(kClanTeleportSign, skin_->monsterColor));
}

TEST_F(ZoneRenderer, OutlinesLocationsMarkedForExport) {
    At(0, 0).Set(LocationFlag::ExportMark, true);
    // Pixel (192, 104) is in locked location (1, 0) but is expected in the plain export colour,
    // because the outline covers the tint.
    At(1, 0).Set(LocationFlag::Locked, true); // drawn before the outlines: the outline lies over it
    const QImage frame = MapFrame();
    // A two-pixel line on each border of the location, over its neighbours too.
    const QColor exportColor = Opaque(skin_->exportColor);
    // Location (0, 0) spans x 160 to 191 and y 88 to 119. Each border pixel is expected in the
    // export colour, together with its neighbour outside: 159 and 160, 191 and 192, 87 and 88, 119
    // and 120.
    for (const QPoint& p :
         {QPoint(159, 104), QPoint(160, 104), QPoint(176, 87), QPoint(176, 88), QPoint(191, 104),
          QPoint(192, 104), QPoint(176, 119), QPoint(176, 120)}) {
        EXPECT_COLOR(PixelAt(frame, p.x(), p.y()), exportColor) << p.x() << "," << p.y();
    }
    // One pixel further in (162) or further out (158) is water, so each line is exactly two pixels
    // wide.
    EXPECT_COLOR(PixelAt(frame, 162, 104), kWaterTexture);
    EXPECT_COLOR(PixelAt(frame, 158, 104), kWaterTexture);
}
