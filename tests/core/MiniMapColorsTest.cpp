/*
 * Checks how one location's ground, road, monster level and radiation become a mini-map pixel, and
 * how that pixel's overlays blend into the colour shown. The first test writes an INI file, reads
 * a palette from it and checks both read and default colours. It then sets each case's fields on a
 * location of a map-less zone and compares the pixel's terrain and overlay alphas. The second test
 * builds pixels directly and checks the blended bytes for every on/off pair of the two overlays.
 */
#include "core/picture/MiniMapColors.h"

#include "core/model/Location.h"
#include "core/model/Vocabulary.h"
#include "core/model/Zone.h"
#include "core/settings/IniFile.h"
#include "core/settings/MiniMapPalette.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Opaque black, expected as the terrain wherever the palette has no colour for the road type or
// ground code.
const Color kBlack{0, 0, 0, 1};

} // namespace

TEST(MiniMapColors, TakeTheRoadOverTheGroundAndShowMonstersAndRadiationAsOverlays) {
    test::TempDir dir;
    // Colours are written alpha byte first: "#FF102030" reads as bytes 0x10, 0x20, 0x30 with alpha
    // 0xFF, and "#40FF0000" as red with alpha 0x40, as the next checks confirm.
    test::WriteFileBytes(dir / "orvelle.ini", "[ground-colors]\r\nwater=#FF102030\r\n"
                                              "[other-colors]\r\nmonster=#40FF0000\r\n");
    const MiniMapPalette palette = ReadMiniMapPalette(IniFile(dir / "orvelle.ini"));
    EXPECT_EQ(palette.ground[GroundCode::kWater], Color::FromBytes(0x10, 0x20, 0x30));
    EXPECT_EQ(palette.monster, Color::FromBytes(0xFF, 0, 0, 0x40));
    // Grass is not in the file, so the palette keeps its built-in colour.
    EXPECT_EQ(palette.ground[GroundCode::kGrass], Color::FromBytes(86, 97, 24)); // a default

    Zone zone(nullptr);
    struct Case {
        int x;
        uint8_t ground, road;
        int monsterLevel, radiation;
        Color terrain;
        float monsterAlpha, radiationAlpha;
    };
    // A road's colour replaces the ground's. Monster level 5 leaves the overlay clear and level 6
    // takes the palette's 0x40 alpha. Radiation 64 gives 0.5 plus the palette alpha, and 500 caps
    // at 1.
    const Case cases[] = {
        {0, GroundCode::kWater, 0, 0, 0, palette.ground[GroundCode::kWater], 0, 0},
        {1, GroundCode::kWater, kRoadTypeHighway, 0, 0, palette.road[kRoadTypeHighway], 0, 0},
        {2, GroundCode::kGrass, 3, 0, 0, kBlack, 0, 0}, // a road type without a colour
        {3, 9, 0, 0, 0, kBlack, 0, 0},                  // a ground code without one
        {4, GroundCode::kGrass, 0, 5, 0, palette.ground[GroundCode::kGrass], 0, 0},
        {5, GroundCode::kGrass, 0, 6, 0, palette.ground[GroundCode::kGrass], 0x40 / 255.0f, 0},
        {6, GroundCode::kGrass, 0, 0, 64, palette.ground[GroundCode::kGrass], 0,
         0.5f + palette.radiation.alpha},
        {7, GroundCode::kGrass, 0, 0, 500, palette.ground[GroundCode::kGrass], 0, 1},
    };
    // Each case sets its own x column, so no case reads another's location, and the trace tags any
    // failure with that x.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Location& location = *zone.LocationAt(c.x, 0);
        location.SetGround(c.ground);
        location.SetRoadType(c.road);
        location.SetMonsterLevel(static_cast<int16_t>(c.monsterLevel));
        location.SetRadiation(static_cast<int16_t>(c.radiation));
        const MiniMapPixel pixel = MiniMapPixelOf(location, palette);
        EXPECT_EQ(pixel.terrain, c.terrain);
        EXPECT_FLOAT_EQ(pixel.monster.alpha, c.monsterAlpha);
        EXPECT_FLOAT_EQ(pixel.radiation.alpha, c.radiationAlpha);
    }
}

TEST(MiniMapColors, BlendTheSwitchedOnOverlaysOverTheTerrainLikeTheSurface) {
    const MiniMapPixel pixel{Color::FromBytes(100, 100, 100), Color::FromBytes(255, 0, 0, 128),
                             Color::FromBytes(0, 0, 255, 51)};
    // Bytes by hand: red = (255 * 128 + 100 * 127) / 255 rounded, then blue 51/255 over that.
    EXPECT_EQ(MiniMapShownColor(pixel, {false, false}), (Rgba8{100, 100, 100, 255}));
    // Monster red at alpha 128 over grey 100: red (255 * 128 + 100 * 127) / 255 is about 177.8, so
    // 178; green and blue 100 * 127 / 255 is about 49.8, so 50.
    EXPECT_EQ(MiniMapShownColor(pixel, {true, false}), (Rgba8{178, 50, 50, 255}));
    // Blue at 51/255 = 0.2 over grey 100: red and green 100 * 0.8 = 80; blue 255 * 0.2 + 80 = 131.
    EXPECT_EQ(MiniMapShownColor(pixel, {false, true}), (Rgba8{80, 80, 131, 255}));
    // Radiation is blended after the monster: over (178, 50, 50), red 178 * 0.8 is about 142,
    // green 40, blue 51 + 40 = 91.
    EXPECT_EQ(MiniMapShownColor(pixel, {true, true}), (Rgba8{142, 40, 91, 255}));
    // A translucent terrain colour shows over the surface's black.
    EXPECT_EQ(MiniMapShownColor({Color::FromBytes(200, 0, 0, 102), {}, {}}, {true, true}),
              (Rgba8{80, 0, 0, 255}));
}
