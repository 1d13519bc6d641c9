/*
 * Builds the viewport fixture. It writes a skin of solid-colour 8 x 8 images and an all-white font
 * into a temporary directory, plus an ini that points at that directory and turns grid, ruler and
 * paths off. It then creates the Skin, ZoneView, both surfaces and the ZoneViewport, and shows the
 * zone. Its helpers grab frames, wait for idle tile drawing to settle, turn location coordinates
 * into map pixels, and work out the colours expected from alpha blends.
 */
#include "display/ViewportFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>

namespace orvelle::test {

namespace {

void SolidImage(const std::filesystem::path& file, const QColor& color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    // Quality 100 keeps JPEG output as close as it can to the solid colour that the tests compare
    // against.
    image.save(QString::fromStdString(file.string()), nullptr, 100);
}

} // namespace

ViewportTest::ViewportTest() {
    const auto skinDir = dir_ / "skin";
    std::filesystem::create_directory(skinDir);
    SolidImage(skinDir / "e.jpg", kWaterTexture);
    SolidImage(skinDir / "a.jpg", kGrassTexture);
    SolidImage(skinDir / "road.jpg", kHighwayTexture);
    SolidImage(skinDir / "tropa.jpg", kTrailTexture);
    SolidImage(skinDir / "b_portal.png", kPortalTexture);
    SolidImage(skinDir / "tpk-sign.png", kClanTeleportSign);
    SolidImage(skinDir / "unique-sign.png", kUniqueSign);
    SolidImage(skinDir / "sign1.png", kSign1);
    // Every glyph a solid block, so a label shows as a rectangle in its colour.
    QImage font(128, 256, QImage::Format_RGBA8888);
    // White everywhere, so whatever cell a glyph takes it is a solid block.
    font.fill(Qt::white);
    font.save(QString::fromStdString((skinDir / "font.png").string()));

    WriteFileBytes(dir_ / "orvelle.ini", "[global]\nskindir=" + skinDir.string() +
                                             "\n[map-view]\ngrid=0\nliner=0\npaths=0\n");
    const IniFile settings(dir_ / "orvelle.ini");
    skin_ = std::make_unique<Skin>(settings);
    view_ = std::make_unique<ZoneView>(settings);
    miniMap_ = &window_.AddSurface(kMiniMapSize, kMiniMapSize);
    map_ = &window_.AddSurface(kMapWidth, kMapHeight);
    port_ = std::make_unique<ZoneViewport>(*view_, *map_, *miniMap_, *skin_);
    window_.Show();
    // The zone is set only after the viewport exists and is listening to the view.
    view_->SetZone(&zone_);
}

ViewportTest::~ViewportTest() {
    // The viewport goes first, so clearing the zone afterwards reaches no viewport.
    port_.reset();
    view_->SetZone(nullptr);
}

QImage ViewportTest::MapFrame() {
    return map_->grabFramebuffer();
}

bool ViewportTest::FinishIdleWork() {
    QElapsedTimer clock;
    clock.start();
    // -1 so that the first reading of any pixel count counts as a change and resets the quiet
    // counter.
    int64_t drawn = -1;
    // The idle work runs a slice per pass of the event loop.
    for (int quiet = 0; quiet < 50; ++quiet) {
        QCoreApplication::processEvents();
        if (port_->DrawnTilePixels() != drawn || port_->MapBlurred()) {
            drawn = port_->DrawnTilePixels();
            quiet = 0;
        }
        if (clock.elapsed() > 30000) {
            return false;
        }
    }
    return true;
}

QImage ViewportTest::SharpMapFrame() {
    // The first grab paints a frame, which can show a zoom stretched and start the idle work; the
    // second grab is taken once that work has finished.
    MapFrame();
    EXPECT_TRUE(FinishIdleWork());
    return MapFrame();
}

QImage ViewportTest::MiniMapFrame() {
    return miniMap_->grabFramebuffer();
}

QPoint ViewportTest::MapPixel(int x, int y, double fx, double fy) {
    // Floor keeps negative positions rounding down: location (-3, 0) at its centre gives x = 160 +
    // 32 * (-2.5) = 80 and y = 88 + 16 = 104.
    return {static_cast<int>(std::floor(160 + 32 * (x + fx))),
            static_cast<int>(std::floor(88 + 32 * (y + fy)))};
}

QColor ViewportTest::MapColor(const QImage& frame, int x, int y, double fx, double fy) {
    const QPoint p = MapPixel(x, y, fx, fy);
    return PixelAt(frame, p.x(), p.y());
}

QColor ViewportTest::Blend(const QColor& under, const Color& over) {
    const auto mix = [&](int u, float o) {
        // Colour components and alpha are in 0..1: blue 0.8 at alpha 0.5 over 200 gives 0.8 * 255
        // * 0.5 + 200 * 0.5 = 102 + 100 = 202.
        return static_cast<int>(std::lround(o * 255 * over.alpha + u * (1 - over.alpha)));
    };
    return QColor(mix(under.red(), over.red), mix(under.green(), over.green),
                  mix(under.blue(), over.blue));
}

QColor ViewportTest::Opaque(const Color& color) {
    // Alpha is dropped and each channel is scaled to 0..255 and rounded, so 0.5 becomes 128.
    return QColor(static_cast<int>(std::lround(color.red * 255)),
                  static_cast<int>(std::lround(color.green * 255)),
                  static_cast<int>(std::lround(color.blue * 255)));
}

} // namespace orvelle::test
