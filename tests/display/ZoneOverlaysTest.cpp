#include "display/ViewportFixture.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Location.h"

#include <memory>
#include <vector>

// Named one by one: the fixture is called ZoneOverlays like the display's class.
using orvelle::AutopilotPath;
using orvelle::Location;
using orvelle::PathPoint;
using namespace orvelle::test;

namespace {

#define EXPECT_COLOR(actual, expected)                                                             \
    EXPECT_TRUE(Near(actual, expected, 3)) << Describe(actual) << " expected " << Describe(expected)

class ZoneOverlays : public ViewportTest {
protected:
    AutopilotPath& AddPath(std::vector<std::pair<int, int>> points) {
        auto path = std::make_unique<AutopilotPath>("p");
        for (const auto& [x, y] : points) {
            path->Points().Add(std::make_unique<PathPoint>(At(x, y)));
        }
        AutopilotPath& added = *path;
        zone_.Paths().Add(std::move(path));
        return added;
    }

    // Rows of a pixel column whose green channel stands out from the water below.
    static int GreenRows(const QImage& frame, int x, int fromY, int toY) {
        int rows = 0;
        for (int y = fromY; y < toY; ++y) {
            rows += PixelAt(frame, x, y).green() > 100 ? 1 : 0;
        }
        return rows;
    }
};

} // namespace

TEST_F(ZoneOverlays, DrawsPathsThroughLocationCentresWithSquaresOnPoints) {
    view_->SetPaths(true);
    AutopilotPath& path = AddPath({{-3, 0}, {-1, 1}});
    AddPath({{1, -2}});        // one point: only its square
    AddPath({{3, 1}, {3, 1}}); // a leg within one location: no line
    const QImage frame = MapFrame();
    const QColor red(255, 0, 0);
    // The leg from (-3, 0) to (-1, 1) passes (-2, 0): the half step goes to the even row.
    EXPECT_COLOR(MapColor(frame, -3, 0), red);
    EXPECT_COLOR(MapColor(frame, -1, 1), red);
    EXPECT_GT(MapColor(frame, -2, 0, 0.25, 0.5).red(), 100);
    EXPECT_COLOR(MapColor(frame, -2, 1), kWaterTexture);
    EXPECT_COLOR(MapColor(frame, 1, -2), red);
    EXPECT_COLOR(MapColor(frame, 1, -2, 0.5, 0.9), kWaterTexture);
    EXPECT_COLOR(MapColor(frame, 3, 1), red);
    EXPECT_COLOR(MapColor(frame, 3, 1, 0.5, 0.2), kWaterTexture);

    // Selected: its own colour, the selected point twice as large.
    view_->SetSelectedPath(&path);
    view_->SetSelectedPathPoint(&path.Points()[0]);
    const QImage selected = MapFrame();
    const QColor green = Opaque(skin_->selectedPathColor);
    EXPECT_COLOR(MapColor(selected, -3, 0, 0.5 + 0.15, 0.5 + 0.15), green);
    EXPECT_COLOR(MapColor(selected, -1, 1, 0.5 + 0.15, 0.5 + 0.15), kWaterTexture);
    EXPECT_COLOR(MapColor(selected, -1, 1), green);

    view_->SetPaths(false);
    EXPECT_COLOR(MapColor(MapFrame(), -3, 0), kWaterTexture);
}

TEST_F(ZoneOverlays, PreviewsAnInsertionWidestOnStraightLines) {
    view_->SetPaths(true);
    AutopilotPath& path = AddPath({{-4, 0}, {-1, 3}});
    view_->SetSelectedPath(&path);
    view_->SetSelectedPathPoint(&path.Points()[0]);
    view_->SetHoverTracking(true);
    // Between the centres of (-4, 0) and (-3, 0), clear of the point's square and the path.
    const auto thickness = [&](const QImage& frame) {
        int widest = 0;
        for (int x = MapPixel(-4, 0, 0.75).x(); x < MapPixel(-3, 0, 0.4).x(); ++x) {
            widest = std::max(widest, GreenRows(frame, x, MapPixel(-4, 0, 0.5, 0.3).y(),
                                                MapPixel(-4, 0, 0.5, 0.65).y()));
        }
        return widest;
    };
    view_->SetHover(&At(-1, 0)); // straight right
    const QImage straightFrame = MapFrame();
    view_->SetHover(&At(-1, 1)); // three right, one down: the first step still runs along the row
    const int slanted = thickness(MapFrame());
    EXPECT_GE(thickness(straightFrame), 3);
    EXPECT_LE(slanted, 2);
    EXPECT_GE(slanted, 1);
    // The second line runs from the next point (-1, 3) up to the hovered location.
    const auto columnGreen = [&](const QImage& frame) {
        return GreenRows(frame, MapPixel(-1, 2).x(), MapPixel(-1, 1).y(), MapPixel(-1, 2).y());
    };
    EXPECT_GT(columnGreen(straightFrame), 10);

    // With the last point selected there is no next point, so no second line.
    view_->SetSelectedPathPoint(&path.Points()[1]);
    view_->SetHover(&At(-1, 0));
    const QImage last = MapFrame();
    EXPECT_GT(columnGreen(last), 10);
    view_->SetHover(&At(2, 3));
    EXPECT_EQ(columnGreen(MapFrame()), 0);

    view_->SetSelectedPathPoint(&path.Points()[0]);
    view_->SetHover(&At(-1, 0));
    view_->SetHoverTracking(false);
    EXPECT_EQ(thickness(MapFrame()), 0);
}

TEST_F(ZoneOverlays, DrawsGridLinesOnLocationBorders) {
    view_->SetGrid(true);
    const QImage frame = MapFrame();
    const QColor gridOverWater = Blend(kWaterTexture, skin_->gridColor);
    // A one-pixel smoothed line on a pixel border tints the pixels at both sides of it.
    for (const QPoint& p : {MapPixel(0, 0, 0, 0.5), MapPixel(2, 1, 0, 0.3)}) {
        const QColor left = PixelAt(frame, p.x() - 1, p.y());
        const QColor right = PixelAt(frame, p.x(), p.y());
        EXPECT_GT(left.red(), 20) << Describe(left);
        EXPECT_GT(right.red(), 20) << Describe(right);
        EXPECT_LE(left.red(), gridOverWater.red() + 3);
    }
    const QPoint top = MapPixel(1, 1, 0.5, 0);
    EXPECT_GT(PixelAt(frame, top.x(), top.y()).red(), 20);
    EXPECT_COLOR(MapColor(frame, 0, 0), kWaterTexture);
    EXPECT_COLOR(MapColor(frame, 0, 0, 0.1, 0.1), kWaterTexture);
}

TEST_F(ZoneOverlays, LabelsTheRulerAndHighlightsTheSelectedColumnAndRow) {
    view_->SetLiner(true);
    view_->SetSelected(&At(1, -2));
    const QImage frame = MapFrame();
    const QColor liner = Opaque(skin_->linerColor);
    const QColor selection = Opaque(skin_->selectionColor);
    // Column X is labelled centred over its column in the top band, row Y centred on its row in
    // the left band; every glyph of the test font is a solid block.
    const auto columnLabel = [](int x) { return QPoint(176 + 32 * x, 8); };
    const auto rowLabel = [](int y) { return QPoint(16, 88 + 32 * y + 16); };
    EXPECT_COLOR(PixelAt(frame, columnLabel(0).x(), columnLabel(0).y()), liner);
    EXPECT_COLOR(PixelAt(frame, columnLabel(1).x(), columnLabel(1).y()), selection);
    EXPECT_COLOR(PixelAt(frame, columnLabel(-3).x(), columnLabel(-3).y()), liner);
    EXPECT_COLOR(PixelAt(frame, rowLabel(-2).x(), rowLabel(-2).y()), selection);
    EXPECT_COLOR(PixelAt(frame, rowLabel(1).x(), rowLabel(1).y()), liner);
    // "-3" takes two glyphs, 16 pixels, centred on its column.
    EXPECT_COLOR(PixelAt(frame, columnLabel(-3).x() - 8, 8), liner);
    EXPECT_COLOR(PixelAt(frame, columnLabel(-3).x() + 7, 8), liner);
    EXPECT_NE(PixelAt(frame, columnLabel(-3).x() + 9, 8), liner);
    // Between labels the band shows the grid colour over the map.
    EXPECT_COLOR(PixelAt(frame, 10, 100), Blend(kWaterTexture, skin_->gridColor));
    // Column -5 and row -3 would both be labelled in the corner where the bands meet.
    const QColor corner = Blend(Blend(kWaterTexture, skin_->gridColor), skin_->gridColor);
    for (const QPoint& p : {QPoint(10, 8), QPoint(16, 8), QPoint(20, 4)}) {
        EXPECT_COLOR(PixelAt(frame, p.x(), p.y()), corner) << p.x() << "," << p.y();
    }
    EXPECT_COLOR(MapColor(frame, 0, 0), kWaterTexture);

    // Below scale 32 only even columns are labelled.
    view_->SetScale(16);
    const QImage small = SharpMapFrame();
    const auto columnAt16 = [](int x) { return QPoint(168 + 16 * x, 8); };
    EXPECT_COLOR(PixelAt(small, columnAt16(2).x(), 8), liner);
    EXPECT_COLOR(PixelAt(small, columnAt16(-4).x(), 8), liner);
    EXPECT_COLOR(PixelAt(small, columnAt16(-3).x(), 8), Blend(kWaterTexture, skin_->gridColor));
}

TEST_F(ZoneOverlays, OutlinesTheSelectedLocationEvenOutOfView) {
    view_->SetSelected(&At(1, 1));
    const QImage frame = MapFrame();
    const QColor selection = Opaque(skin_->selectionColor);
    EXPECT_COLOR(PixelAt(frame, MapPixel(1, 1, 0, 0.5).x(), MapPixel(1, 1).y()), selection);
    EXPECT_COLOR(PixelAt(frame, MapPixel(1, 1).x(), MapPixel(1, 1, 0.5, 0).y()), selection);
    EXPECT_COLOR(MapColor(frame, 1, 1), kWaterTexture);
    view_->SetSelected(&At(100, 100));
    EXPECT_COLOR(PixelAt(MapFrame(), MapPixel(1, 1, 0, 0.5).x(), MapPixel(1, 1).y()),
                 kWaterTexture);
}
