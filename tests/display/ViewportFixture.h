#pragma once

#include "display/GLTestSupport.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "core/model/Zone.h"
#include "support/TestSupport.h"
#include "core/view/ZoneView.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>
#include <memory>

// A viewport on a small window: a 320 x 240 map surface at scale 32 centred on (0, 0), so the
// location (X, Y) covers pixels 160 + 32 X .. 192 + 32 X across and 88 + 32 Y .. 120 + 32 Y down,
// and a 361 x 361 minimap, one pixel per location. The skin's images are solid colours; the view
// starts with the grid, ruler and paths off.
namespace orvelle::test {

class ViewportTest : public ::testing::Test {
protected:
    static constexpr int kMapWidth = 320;
    static constexpr int kMapHeight = 240;
    static constexpr int kMiniMapSize = 361;

    // Solid colours of the test skin's images.
    static inline const QColor kWaterTexture{0, 0, 200};
    static inline const QColor kGrassTexture{0, 200, 0};
    static inline const QColor kHighwayTexture{220, 220, 220};
    static inline const QColor kTrailTexture{150, 100, 50};
    static inline const QColor kPortalTexture{255, 0, 255};
    static inline const QColor kClanTeleportSign{255, 255, 0};
    static inline const QColor kUniqueSign{0, 255, 255};
    static inline const QColor kSign1{255, 128, 0};

    ViewportTest();
    ~ViewportTest() override;

    Location& At(int x, int y) { return *zone_.LocationAt(x, y); }

    // The map frame and the minimap frame as they are painted now.
    QImage MapFrame();
    QImage MiniMapFrame();
    // Runs the viewport's idle work until it has nothing left to do: every tile around the map
    // frame drawn and the frame sharp; false if it never ends.
    bool FinishIdleWork();
    // The map frame once the idle work has replaced what the first frame after a zoom shows
    // stretched.
    QImage SharpMapFrame();

    // The pixel at the fraction (fx, fy) of location (X, Y), from its top-left corner.
    static QPoint MapPixel(int x, int y, double fx = 0.5, double fy = 0.5);
    // Colour of that pixel in a frame.
    static QColor MapColor(const QImage& frame, int x, int y, double fx = 0.5, double fy = 0.5);

    // What a colour with alpha gives over an opaque one.
    static QColor Blend(const QColor& under, const Color& over);
    static QColor Opaque(const Color& color);

    TempDir dir_;
    Zone zone_{nullptr};
    std::unique_ptr<Skin> skin_;
    std::unique_ptr<ZoneView> view_;
    TestWindow window_;
    GLSurface* map_ = nullptr;
    GLSurface* miniMap_ = nullptr;
    std::unique_ptr<ZoneViewport> port_;
};

} // namespace orvelle::test
