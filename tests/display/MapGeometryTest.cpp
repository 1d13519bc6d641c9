/*
 * Checks the geometry helpers of the map and minimap against hand-worked values. These cover
 * turning surface pixels into map points and cells, clipping to the zone of cells -180 to 180,
 * road and marker shapes, ruler label places, radiation and fog alpha, cell lines and minimap
 * texture points.
 */
#include "display/MapGeometry.h"

#include "core/picture/MiniMapColors.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvelle;

namespace {

// Corner order matters here as well as position, since corner i is compared with corner i.
void ExpectQuadNear(const Quad& actual, const Quad& expected, float tolerance) {
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "corner " << i;
    }
}

std::vector<CellCoord> CellLine(CellCoord a, CellCoord b) {
    std::vector<CellCoord> cells;
    ForEachCellOnLine(a, b, [&](int x, int y) { cells.push_back({x, y}); });
    return cells;
}

} // namespace

TEST(MapCoordinates, MapsPixelsOfA640x480SurfaceAtScale32) {
    const MapFrame frame{32, 0, 0, 640, 480};
    // At 32 pixels per unit, 640 by 480 pixels span 20 by 15 units centred on 0, 0.
    const MapRect rect = VisibleRect(frame);
    EXPECT_FLOAT_EQ(rect.left, -10);
    EXPECT_FLOAT_EQ(rect.top, -7.5);
    EXPECT_FLOAT_EQ(rect.width, 20);
    EXPECT_FLOAT_EQ(rect.height, 15);

    struct Case {
        float px, py;
        MapPoint map;
        CellCoord cell;
    };
    // The cell takes map x rounded down and map y rounded up. Pixel 0, 0 is map -10, -7.5, which
    // is cell -10, -7. Pixel 639, 479 is map 9.97, 7.47, which is cell 9, 8.
    const Case cases[] = {
        {320, 240, {0, 0}, {0, 0}},
        {0, 0, {-10, -7.5f}, {-10, -7}},
        {639, 479, {9.96875f, 7.46875f}, {9, 8}},
        // On a vertical line the location to the right, on a horizontal one the location above.
        {352, 272, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        const MapPoint p = ScreenToMap(frame, c.px, c.py);
        EXPECT_FLOAT_EQ(p.x, c.map.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(p.y, c.map.y) << c.px << "," << c.py;
        EXPECT_EQ(CellAtMapPoint(p.x, p.y), c.cell) << c.px << "," << c.py;
    }
}

TEST(MapCoordinates, KeepsAnOddHalfWidthUnrounded) {
    const MapFrame frame{16, 0, 0, 583, 100};
    // Half of 583 is 291.5 pixels, which stays a fraction.
    EXPECT_FLOAT_EQ(VisibleRect(frame).left, -291.5f / 16);
    EXPECT_FLOAT_EQ(ScreenToMap(frame, 0, 50).x, -291.5f / 16);
}

TEST(MapCoordinates, PicksNoLocationOutsideTheZone) {
    struct Case {
        float x, y;
        bool inside;
    };
    // Cells run from -180 to 180 on both axes. x -180.5 rounds down to -181 and falls outside,
    // while y -180.5 rounds up to -180 and falls inside. y 180.5 rounds up to 181 and falls
    // outside.
    const Case cases[] = {
        {-180, -180, true}, {180.9f, 180, true}, {-180.5f, 0, false}, {181, 0, false},
        {0, -180.5f, true}, {0, -181, false},    {0, 180.5f, false},  {0, 0.0001f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellAtMapPoint(c.x, c.y).has_value(), c.inside) << c.x << "," << c.y;
    }
}

TEST(MapCoordinates, ClipsTheVisibleRectangleToTheZone) {
    // Starting left of the zone, the right bound adds the whole width to -180.
    const ZoneBounds b = ClipToZone({-190, -5, 30, 10});
    EXPECT_FLOAT_EQ(b.left, -180);
    EXPECT_FLOAT_EQ(b.right, -150);
    EXPECT_FLOAT_EQ(b.top, -5);
    EXPECT_FLOAT_EQ(b.bottom, 5);
    // 170 + 30 and 175 + 10 both pass the zone, and the right and bottom bounds stop at 180.
    const ZoneBounds far = ClipToZone({170, 175, 30, 10});
    EXPECT_FLOAT_EQ(far.right, 180);
    EXPECT_FLOAT_EQ(far.bottom, 180);
}

TEST(RoadGeometry, BuildsABarEndingAtItsCentre) {
    // The expected bar is 0.5 long and 0.125 wide, with y from 0.4375 to 0.5625 around the centre
    // 0.5, 0.5, running from x 0.5 to x 1.
    ExpectQuadNear(MakeSegmentQuad(0.5f, 0.125f, 0.5f, 0.5f, -180),
                   {{{1.0f, 0.4375f}, {0.5f, 0.4375f}, {0.5f, 0.5625f}, {1.0f, 0.5625f}}}, 1e-6f);
}

TEST(RoadGeometry, PointsEachSegmentAtItsNeighbour) {
    const RoadSegments segments = MakeRoadSegments();
    ExpectQuadNear(segments[1], {{{0.5625f, 1}, {0.5625f, 0.5f}, {0.4375f, 0.5f}, {0.4375f, 1}}},
                   1e-4f);
    // The diagonal keeps the 0.0625 half width across its slant, which is 0.0625 / √2 ≈ 0.0442 on
    // each axis. Its far end is therefore midway between its corners, at 0, 1.
    ExpectQuadNear(
        segments[0],
        {{{0.0442f, 1.0442f}, {0.5442f, 0.5442f}, {0.4558f, 0.4558f}, {-0.0442f, 0.9558f}}}, 1e-4f);
    // The far end (middle of P0 and P3) of direction d, y up: up-left, up, up-right, right, ...
    const MapPoint farEnds[] = {{0, 1}, {0.5f, 1}, {1, 1}, {1, 0.5f},
                                {1, 0}, {0.5f, 0}, {0, 0}, {0, 0.5f}};
    for (int d = 0; d < 8; ++d) {
        EXPECT_NEAR((segments[d][0].x + segments[d][3].x) / 2, farEnds[d].x, 1e-5f) << d;
        EXPECT_NEAR((segments[d][0].y + segments[d][3].y) / 2, farEnds[d].y, 1e-5f) << d;
    }
}

TEST(MarkerGeometry, SizesMarkersAgainstTheReferenceLocationSize) {
    struct Case {
        float scale, locationSize, expected;
    };
    // The cases fit a marker one third of locationSize in pixels, as a fraction of scale held
    // between 1/3 and 1/2. At scale 24 and size 32 that is 32 / 3 / 24 = 4/9. At scale 21 it would
    // be 0.51, so it stays 0.5. At scale 256 it stays 1/3.
    const Case cases[] = {
        {16, 64, 0.5f},     {16, 32, 0.5f},      {21, 32, 0.5f},   {24, 32, 4.0f / 9},
        {32, 32, 1.0f / 3}, {256, 32, 1.0f / 3}, {100, 200, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MarkerSize(c.scale, c.locationSize), c.expected) << c.scale;
    }
}

TEST(RulerGeometry, LabelsEveryOtherColumnBelowScale32) {
    struct Case {
        float scale;
        int columnStep, rowStep;
    };
    // The column step changes exactly at scale 32, so 31.9 still labels every other column.
    const Case cases[] = {{16, 2, 1}, {31.9f, 2, 1}, {32, 1, 1}, {256, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(RulerColumnStep(c.scale, 8), c.columnStep) << c.scale;
        EXPECT_EQ(RulerRowStep(c.scale, 16), c.rowStep) << c.scale;
    }
}

TEST(RulerGeometry, KeepsTheCornerOfTheTwoBandsClear) {
    // Glyphs 8 x 16: the left band is 32 pixels wide, the top band 16 high.
    struct Case {
        int cell;
        float visibleEdge, scale;
        int chars;
        std::optional<float> place;
    };
    // The cases fit a label centred in its column, at (cell - visibleEdge) * scale + (scale -
    // chars * 8) / 2, and rejected below 32. Column -4 gives 32 + 8 = 40. Column -3 at scale 16
    // with 3 chars gives 32 - 4 = 28.
    const Case columns[] = {
        {-5, -5, 32, 2, std::nullopt},                                // would start at 8
        {-4, -5, 32, 2, 40.0f},        {-3, -5, 16, 3, std::nullopt}, // four pixels into the band
        {-3, -5, 16, 2, 32.0f}, // starts right where the left band ends
        {10, 0, 16, 2, 160.0f},
    };
    for (const Case& c : columns) {
        EXPECT_EQ(RulerColumnLabelX(c.cell, c.visibleEdge, c.scale, c.chars, 8), c.place)
            << "column " << c.cell << " at scale " << c.scale;
    }
    // Row Y spans map y from Y - 1 to Y, so a label sits at (cell - 1 - visibleEdge) * scale +
    // (scale - 16) / 2 and is rejected below 16. Row -2 with edge -3.75 gives 24 + 8 = 32.
    const Case rows[] = {
        {-3, -3.75f, 32, 2, std::nullopt}, // would start at 0
        {-2, -3, 32, 2, std::nullopt},     // eight pixels into the band
        {-2, -3.75f, 32, 2, 32.0f},
        {2, 0, 16, 1, 16.0f}, // starts right below the band
    };
    for (const Case& c : rows) {
        EXPECT_EQ(RulerRowLabelY(c.cell, c.visibleEdge, c.scale, 16), c.place)
            << "row " << c.cell << " at scale " << c.scale;
    }
}

TEST(TintGeometry, SaturatesRadiationAndFog) {
    const float base = 50.0f / 255;
    EXPECT_FLOAT_EQ(MapRadiationAlpha(1, base), 1.0f / 128 + base);
    EXPECT_FLOAT_EQ(MapRadiationAlpha(64, base), MapRadiationAlpha(300, base));
    EXPECT_FLOAT_EQ(MiniMapRadiationAlpha(1, base), 1.0f / 128 + base);
    EXPECT_FLOAT_EQ(MiniMapRadiationAlpha(128, base), 1);
    EXPECT_FLOAT_EQ(MiniMapRadiationAlpha(300, base), 1);
    // With base 50/255 ≈ 0.196, 102 / 128 + base ≈ 0.993 stays below 1, while 103 / 128 + base ≈
    // 1.001 is held at 1.
    EXPECT_LT(MiniMapRadiationAlpha(102, base), 1);
    EXPECT_FLOAT_EQ(MiniMapRadiationAlpha(103, base), 1);

    struct Case {
        int days;
        float alpha;
    };
    // Fog alpha is days / 365, held between 0 and 1.
    const Case fog[] = {{-1, 0}, {0, 0}, {1, 1.0f / 365}, {100, 100.0f / 365}, {365, 1}, {400, 1}};
    for (const Case& c : fog) {
        EXPECT_FLOAT_EQ(FogAlpha(c.days), c.alpha) << c.days;
    }
}

TEST(CellLine, StepsWithTiesGoingToEven) {
    struct Case {
        CellCoord a, b;
        std::vector<CellCoord> cells;
    };
    // Both ends are included, and a line of zero length gives no cells. From 1, 0 to 3, 1 the
    // middle step has y 0.5, which rounds to the even 0. The same happens to -0.5 on the way to
    // -2, -1.
    const Case cases[] = {
        {{0, 0}, {2, 1}, {{0, 0}, {1, 0}, {2, 1}}},
        {{0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
        {{1, 0}, {3, 1}, {{1, 0}, {2, 0}, {3, 1}}}, // 2.5 goes to 2
        {{0, 0}, {-2, -1}, {{0, 0}, {-1, 0}, {-2, -1}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellLine(c.a, c.b), c.cells)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}

TEST(MiniMapGeometry, PutsEachLocationOnItsOwnTexel) {
    // Location -180, 180 maps to texture 0, 0, and 181, -181 maps to 1, 1. The 361 locations on
    // each axis span the whole texture, with y falling as map Y rises.
    const MapPoint corner = MiniMapPoint(-180, 180);
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    const MapPoint top = MiniMapPoint(181, -181);
    EXPECT_FLOAT_EQ(top.x, 1);
    EXPECT_FLOAT_EQ(top.y, 1);
}
