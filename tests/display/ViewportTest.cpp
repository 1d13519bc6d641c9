/*
 * Checks that ZoneViewport takes its sizes from the two surfaces and follows map resizes through
 * its mapResized signal. It also checks that the two surfaces get distinct accessible names.
 * Finally, after a viewport is destroyed and all its listeners are gone, a new one built on
 * already-shown surfaces draws the current view state at once, without waiting for change events.
 */
#include "display/ViewportFixture.h"
#include "core/model/Location.h"

#include <QApplication>

using namespace orvelle;
using namespace orvelle::test;

using Viewport = ViewportTest;

TEST_F(Viewport, TakesSurfaceSizesFromResizesAndReportsThem) {
    EXPECT_EQ(port_->MapWidth(), 320u);
    EXPECT_EQ(port_->MapHeight(), 240u);
    EXPECT_EQ(port_->MiniMapWidth(), 361u);
    EXPECT_EQ(port_->MiniMapHeight(), 361u);
    int mapResizes = 0;
    const Connection heard =
        port_->mapResized.Connect([&mapResizes](ZoneViewport&) { ++mapResizes; });
    map_->resize(200, 100);
    // Grabbing the framebuffer makes the surface handle the resize before the sizes are read.
    map_->grabFramebuffer();
    EXPECT_EQ(port_->MapWidth(), 200u);
    EXPECT_EQ(port_->MapHeight(), 100u);
    EXPECT_EQ(mapResizes, 1);
    const MapRect rect = port_->VisibleRect();
    // 200 pixels wide at scale 32 and centred on 0 gives a left edge of -100 / 32 = -3.125
    // locations.
    EXPECT_FLOAT_EQ(rect.left, -100.0f / 32);
    EXPECT_FLOAT_EQ(rect.height, 100.0f / 32);
}

TEST_F(Viewport, NamesItsSurfacesForAccessibility) {
    EXPECT_FALSE(map_->accessibleName().isEmpty());
    EXPECT_FALSE(miniMap_->accessibleName().isEmpty());
    EXPECT_NE(map_->accessibleName(), miniMap_->accessibleName());
}

TEST_F(Viewport, SetsUpAtOnceOnSurfacesAlreadyShown) {
    port_.reset();
    // Destroying the viewport removed every listener it had on the view and the surfaces.
    EXPECT_EQ(view_->repaintNeeded.ListenerCount(), 0u);
    EXPECT_EQ(view_->locationChanged.ListenerCount(), 0u);
    EXPECT_EQ(view_->zoneChanged.ListenerCount(), 0u);
    EXPECT_EQ(map_->painting.ListenerCount(), 0u);
    EXPECT_EQ(miniMap_->resized.ListenerCount(), 0u);
    // Events raised now reach no viewport.
    At(0, 0).SetRoadType(2);
    view_->SetCenter(1, 1);

    port_ = std::make_unique<ZoneViewport>(*view_, *map_, *miniMap_, *skin_);
    EXPECT_EQ(port_->MapWidth(), 320u);
    const QImage frame = MapFrame();
    EXPECT_TRUE(Near(MapColor(frame, 1, 1), kWaterTexture)) << Describe(MapColor(frame, 1, 1));
    // The 361-pixel minimap has one pixel per location, so location (0, 0) is at pixel (180, 180).
    EXPECT_TRUE(Near(PixelAt(MiniMapFrame(), 180, 180), Opaque(skin_->roadColors[2])));
}
