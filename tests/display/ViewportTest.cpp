#include "ViewportFixture.h"
#include "model/Location.h"

#include <QApplication>

using namespace orvelle;
using namespace orvelle::test;

using Viewport = ViewportTest;

TEST_F(Viewport, TakesSurfaceSizesFromResizesAndReportsThem) {
    EXPECT_EQ(port->MapWidth(), 320u);
    EXPECT_EQ(port->MapHeight(), 240u);
    EXPECT_EQ(port->MiniMapWidth(), 361u);
    EXPECT_EQ(port->MiniMapHeight(), 361u);
    int mapResizes = 0;
    port->OnMapResize = [&mapResizes](ZoneViewport&) { ++mapResizes; };
    map->resize(200, 100);
    map->grabFramebuffer();
    EXPECT_EQ(port->MapWidth(), 200u);
    EXPECT_EQ(port->MapHeight(), 100u);
    EXPECT_EQ(mapResizes, 1);
    const MapRect rect = port->VisibleRect();
    EXPECT_FLOAT_EQ(rect.Left, -100.0f / 32);
    EXPECT_FLOAT_EQ(rect.Height, 100.0f / 32);
    port->OnMapResize = nullptr;
}

TEST_F(Viewport, NamesItsSurfacesForAccessibility) {
    EXPECT_FALSE(map->accessibleName().isEmpty());
    EXPECT_FALSE(miniMap->accessibleName().isEmpty());
    EXPECT_NE(map->accessibleName(), miniMap->accessibleName());
}

TEST_F(Viewport, SetsUpAtOnceOnSurfacesAlreadyShown) {
    port.reset();
    EXPECT_FALSE(static_cast<bool>(view->OnRepaint));
    EXPECT_FALSE(static_cast<bool>(view->OnLocationChange));
    EXPECT_FALSE(static_cast<bool>(view->OnZoneChangeInternal));
    EXPECT_FALSE(static_cast<bool>(map->OnPaint));
    EXPECT_FALSE(static_cast<bool>(miniMap->OnResize));
    // Events raised now reach no viewport.
    At(0, 0).SetRoadType(2);
    view->SetCenter(1, 1);

    port = std::make_unique<ZoneViewport>(*view, *map, *miniMap, *skin);
    EXPECT_EQ(port->MapWidth(), 320u);
    const QImage frame = MapFrame();
    EXPECT_TRUE(Near(MapColor(frame, 1, 1), kWaterTexture)) << Describe(MapColor(frame, 1, 1));
    EXPECT_TRUE(Near(PixelAt(MiniMapFrame(), 180, 180), Opaque(skin->RoadColors[2])));
}
