#include "display/RawBitmap.h"
#include "display/ViewportFixture.h"
#include "core/model/Location.h"
#include "core/model/PortalWay.h"

#include <memory>
#include <vector>

// Named one by one: the fixture is called MiniMap like the display's class.
using orvelle::Color;
using orvelle::Location;
using orvelle::PortalWay;
using orvelle::RawBitmap;
using orvelle::Zone;
using namespace orvelle::test;

namespace {

#define EXPECT_COLOR(actual, expected)                                                             \
    EXPECT_TRUE(Near(actual, expected, 3)) << Describe(actual) << " expected " << Describe(expected)

class MiniMap : public ViewportTest {
protected:
    // The minimap pixel of location (X, Y) on the 361-pixel surface.
    static QColor MiniColor(const QImage& frame, int x, int y) {
        return PixelAt(frame, x + 180, y + 180);
    }

    static std::vector<int> BitmapPixel(const RawBitmap& bitmap, int x, int y) {
        const uint8_t* p = bitmap.Pixels() + ((y + 180) * bitmap.Width() + (x + 180)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static std::vector<int> Bytes(const Color& c) {
        const auto b = [](float v) { return static_cast<int>(static_cast<double>(v) * 255); };
        return {b(c.red), b(c.green), b(c.blue), b(c.alpha)};
    }

    void AddPortal(Zone& from, Location& source, Location& target) {
        auto way = std::make_unique<PortalWay>(from);
        way->SetSource(&source);
        way->SetTarget(&target);
        from.PortalWays().Add(std::move(way));
    }
};

} // namespace

TEST_F(MiniMap, ShowsOnlyTheViewFrameWithoutAZone) {
    view_->SetZone(nullptr);
    view_->SetCenter(0.5f, 0.25f); // frame edges on pixel centres: columns 175, 185; row 177
    const QImage frame = MiniMapFrame();
    const QColor selection = Opaque(skin_->selectionColor);
    EXPECT_COLOR(PixelAt(frame, 10, 10), QColor(0, 0, 0));
    EXPECT_COLOR(PixelAt(frame, 180, 181), QColor(0, 0, 0));
    EXPECT_COLOR(PixelAt(frame, 175, 181), selection);
    EXPECT_COLOR(PixelAt(frame, 185, 181), selection);
    EXPECT_COLOR(PixelAt(frame, 180, 177), selection);
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 0, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(BitmapPixel(port_->MonsterBitmap(), 0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(MiniMap, ColoursEachLocationWithItsRoadOrGroundAndOverlays) {
    view_->SetZone(nullptr);
    At(-180, -180).SetGround(1);
    At(1, 0).SetRoadType(1);
    At(2, 0).SetRoadType(2);
    At(3, 0).SetMonsterLevel(5);
    At(4, 0).SetMonsterLevel(6);
    At(5, 0).SetRadiation(1);
    At(6, 0).SetRadiation(128);
    At(7, 0).SetRadiation(300);
    At(8, 0).SetRadiation(102);
    view_->SetZone(&zone_);

    const float base = skin_->radiationColor.alpha;
    Color radiation1 = skin_->radiationColor;
    radiation1.alpha = 1.0f / 128 + base;
    Color radiationFull = skin_->radiationColor;
    radiationFull.alpha = 1;
    Color radiation102 = skin_->radiationColor;
    radiation102.alpha = 102.0f / 128 + base;
    const std::vector<int> clear = {0, 0, 0, 0};
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), -180, -180), Bytes(skin_->groundColors[1]));
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 0, 0), Bytes(skin_->groundColors[0]));
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 1, 0), Bytes(skin_->roadColors[1]));
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 2, 0), Bytes(skin_->roadColors[2]));
    EXPECT_EQ(BitmapPixel(port_->MonsterBitmap(), 3, 0), clear);
    EXPECT_EQ(BitmapPixel(port_->MonsterBitmap(), 4, 0), Bytes(skin_->monsterColor));
    EXPECT_EQ(BitmapPixel(port_->RadiationBitmap(), 4, 0), clear);
    EXPECT_EQ(BitmapPixel(port_->RadiationBitmap(), 5, 0), Bytes(radiation1));
    EXPECT_EQ(BitmapPixel(port_->RadiationBitmap(), 6, 0), Bytes(radiationFull));
    EXPECT_EQ(BitmapPixel(port_->RadiationBitmap(), 7, 0), Bytes(radiationFull));
    EXPECT_EQ(BitmapPixel(port_->RadiationBitmap(), 8, 0), Bytes(radiation102));

    view_->SetCenter(100, 100); // keep the view frame away
    const QImage frame = MiniMapFrame();
    const QColor water = Opaque(skin_->groundColors[0]);
    EXPECT_COLOR(MiniColor(frame, -180, -180), Opaque(skin_->groundColors[1]));
    EXPECT_COLOR(MiniColor(frame, 0, 0), water);
    EXPECT_COLOR(MiniColor(frame, 2, 0), Opaque(skin_->roadColors[2]));
    EXPECT_COLOR(MiniColor(frame, 4, 0), Blend(water, skin_->monsterColor));
    EXPECT_COLOR(MiniColor(frame, 6, 0), Opaque(skin_->radiationColor));

    view_->SetMinimapMonsters(false);
    view_->SetMinimapRadiation(false);
    const QImage bare = MiniMapFrame();
    EXPECT_COLOR(MiniColor(bare, 4, 0), water);
    EXPECT_COLOR(MiniColor(bare, 6, 0), water);
}

TEST_F(MiniMap, RefreshesAnEditedLocationWithTheSameRule) {
    // Editing a location recolours its pixel as a rebuild would: the road colour of its road.
    At(10, 10).SetRoadType(1);
    At(11, 10).SetRoadType(2);
    At(12, 10).SetMonsterLevel(7);
    At(13, 10).SetRadiation(64);
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 10, 10), Bytes(skin_->roadColors[1]));
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 11, 10), Bytes(skin_->roadColors[2]));
    EXPECT_EQ(BitmapPixel(port_->MonsterBitmap(), 12, 10), Bytes(skin_->monsterColor));
    Color radiation = skin_->radiationColor;
    radiation.alpha = 0.5f + radiation.alpha;
    EXPECT_EQ(BitmapPixel(port_->RadiationBitmap(), 13, 10), Bytes(radiation));
    const QImage frame = MiniMapFrame();
    EXPECT_COLOR(MiniColor(frame, 10, 10), Opaque(skin_->roadColors[1]));
    EXPECT_COLOR(MiniColor(frame, 11, 10), Opaque(skin_->roadColors[2]));

    At(10, 10).SetRoadType(0);
    At(12, 10).SetMonsterLevel(0);
    EXPECT_EQ(BitmapPixel(port_->TerrainBitmap(), 10, 10), Bytes(skin_->groundColors[0]));
    EXPECT_EQ(BitmapPixel(port_->MonsterBitmap(), 12, 10), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_COLOR(MiniColor(MiniMapFrame(), 10, 10), Opaque(skin_->groundColors[0]));

    // Only the edited pixels are uploaded: the frame is the one after uploading everything.
    At(-20, 30).SetMonsterLevel(7);
    At(40, -5).SetRadiation(64);
    At(41, -5).SetRoadType(2);
    const QImage edited = MiniMapFrame();
    port_->RebuildMiniMap();
    EXPECT_EQ(edited, MiniMapFrame());
}

TEST_F(MiniMap, DrawsPortalWaysOfTheSelectedLocationWithinTheZone) {
    Zone other(nullptr);
    AddPortal(zone_, At(-100, 50), At(-100, 100)); // a vertical line down the minimap
    AddPortal(zone_, At(-100, 50), *other.LocationAt(100, 50));
    AddPortal(zone_, At(-50, 50), At(-50, 100));
    view_->SetCenter(100, -100);
    const QColor water = Opaque(skin_->groundColors[0]);
    // M(X, Y) is the lower-left corner of the location's pixel: a line at the border of columns
    // X + 179 and X + 180.
    const auto lineColumns = [&](const QImage& frame, int x) {
        return std::pair(MiniColor(frame, x - 1, 75), MiniColor(frame, x, 75));
    };

    auto [left, right] = lineColumns(MiniMapFrame(), -100);
    EXPECT_COLOR(left, water); // nothing selected: no line
    view_->SetSelected(&At(-100, 50));
    const QImage selected = MiniMapFrame();
    std::tie(left, right) = lineColumns(selected, -100);
    // The portal colour (green by default) over both columns of a one-pixel smoothed line.
    EXPECT_GT(left.green(), water.green() + 30) << Describe(left);
    EXPECT_GT(right.green(), water.green() + 30) << Describe(right);
    // The way into the other zone and the way from another location draw nothing.
    EXPECT_COLOR(MiniColor(selected, 0, 50), water);
    EXPECT_COLOR(lineColumns(selected, -50).first, water);
    view_->SetMinimapPortals(false);
    EXPECT_COLOR(lineColumns(MiniMapFrame(), -100).first, water);
}

TEST_F(MiniMap, FramesTheVisiblePartClippedAtTheEdge) {
    view_->SetCenter(-179.5f, 0.25f); // Left = -184.5: the frame starts left of the minimap
    const QImage frame = MiniMapFrame();
    const QColor selection = Opaque(skin_->selectionColor);
    // Right edge at map x -174.5, column 5; top edge at row 177; no left edge inside.
    EXPECT_COLOR(PixelAt(frame, 5, 181), selection);
    EXPECT_COLOR(PixelAt(frame, 2, 177), selection);
    EXPECT_COLOR(PixelAt(frame, 0, 181), Opaque(skin_->groundColors[0]));
}
