#include "display/ViewportFixture.h"
#include "core/model/Building.h"
#include "core/model/Date.h"
#include "core/model/Location.h"

#include <QCoreApplication>
#include <QRect>
#include <algorithm>
#include <functional>
#include <memory>

using namespace orvelle;
using namespace orvelle::test;

namespace {

class MapTiles : public ViewportTest {
protected:
    MapTiles() {
        // Something of every layer on and around the visible part, and fog half a day away from
        // turning a day older, so that no location ages between two frames.
        const int64_t now = LocalWallClockSeconds();
        for (int x = -8; x <= 8; ++x) {
            for (int y = -6; y <= 6; ++y) {
                Location& l = At(x, y);
                const int k = (x * 7 + y * 13 + 200) % 11;
                l.SetGround(static_cast<uint8_t>(k % 3 == 0 ? 1 : 0));
                l.SetUpdated(static_cast<int32_t>(now - k * 30 * 86400 - 43200));
                if (k == 1 || k == 2) {
                    l.SetRoadType(static_cast<uint8_t>(k));
                }
                l.SetMonsterLevel(static_cast<int16_t>(k == 3 ? 9 : 0));
                l.SetRadiation(static_cast<int16_t>(k == 4 ? 40 : 0));
                l.Set(LocationFlag::ExportMark, k == 5);
                l.Set(LocationFlag::ClanTeleport, k == 6);
                l.SetSign(static_cast<uint8_t>(k == 7 ? 1 : 0));
                l.Set(LocationFlag::Dome, k == 8);
                l.Set(LocationFlag::Locked, k == 9);
                if (k == 10) {
                    l.MutableBuildings().Add(std::make_unique<Building>(5, 1));
                }
            }
        }
        view_->SetFogOfWar(true);
        view_->SetGrid(true);
        view_->SetSelected(&At(1, 1));
    }

    static int Differing(const QImage& a, const QImage& b) {
        EXPECT_EQ(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
            for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            }
        }
        return differing;
    }

    // The frame drawn afresh: no tile kept.
    QImage FreshFrame() {
        port_->ForgetMapTiles();
        return MapFrame();
    }

    // Pixels that differ by more than a blend of neighbouring texels can explain: a stretched
    // picture differs from the sharp one only along the edges of what it shows.
    static int Unlike(const QImage& a, const QImage& b) {
        int unlike = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                unlike += Near(PixelAt(a, x, y), PixelAt(b, x, y), 64) ? 0 : 1;
            }
        }
        return unlike;
    }

    // The frame of scale 32 centred on (0, 0) drawn with every tile around it, as the program has
    // it when a zoom starts.
    void SharpAtScale32() {
        port_->ForgetMapTiles();
        view_->SetScale(32);
        view_->SetCenter(0, 0);
        MapFrame();
        ASSERT_TRUE(FinishIdleWork());
        ASSERT_FALSE(port_->MapBlurred());
    }

    // The frame as painted now, from whatever tiles earlier frames left, against the same frame
    // drawn with no tile kept, and drawn straight.
    void ExpectSameAsUncached(const char* after) {
        const QImage cached = MapFrame();
        port_->UseMapTiles(false);
        const QImage straight = MapFrame();
        port_->UseMapTiles(true);
        port_->ForgetMapTiles();
        const QImage fresh = MapFrame();
        EXPECT_EQ(Differing(cached, fresh), 0) << "pixels differing after " << after;
        // The straight frame puts the map on the same pixel grid; only the smoothing of lines
        // that cross pixels away from the grid's origin can come out a shade different.
        EXPECT_LE(Differing(cached, straight), kMapWidth * kMapHeight / 500)
            << "pixels differing from the straight frame after " << after;
    }
};

} // namespace

TEST_F(MapTiles, GiveTheFrameDrawnWithoutThemAfterPansZoomsEditsAndSwitches) {
    Zone other(nullptr);
    // Each change in turn, the tiles of all earlier frames kept. A change of the pixel grid shows
    // the tiles of the old one stretched until the idle work has drawn the new ones.
    constexpr bool kStretches = true;
    const struct {
        const char* change;
        std::function<void()> make;
        bool stretches = false;
    } cases[] = {
        {"a pan by whole pixels", [&] { view_->SetCenter(3.0f / 32, -5.0f / 32); }},
        {"a pan by a fraction of a pixel", [&] { view_->SetCenter(0.3f, 0.45f); }, kStretches},
        {"a zoom", [&] { view_->SetScale(37.5f); }, kStretches},
        {"a pan at that scale", [&] { view_->SetCenter(0.3f + 7 / 37.5f, 0.45f); }},
        {"editing locations",
         [&] {
             At(2, 1).SetRoadType(2); // the neighbours' automatic road forms follow
             At(-3, 2).Set(LocationFlag::ExportMark, true);
             At(0, -2).SetGround(1);
         }},
        {"switching a layer off", [&] { view_->SetMonsters(false); }},
        {"switching to simple drawing", [&] { view_->SetSimple(true); }},
        {"an edit while another zone was shown",
         [&] {
             view_->SetZone(&other);
             At(1, 0).SetRadiation(40);
             At(-1, 0).SetGround(0);
             view_->SetZone(&zone_);
         }},
    };
    MapFrame();
    for (const auto& c : cases) {
        c.make();
        if (c.stretches) {
            MapFrame();
            EXPECT_TRUE(port_->MapBlurred()) << c.change;
            ASSERT_TRUE(FinishIdleWork());
        }
        ExpectSameAsUncached(c.change);
    }
}

TEST_F(MapTiles, DrawNothingNewForAHoverASelectionOrAPan) {
    MapFrame();
    view_->SetCenter(1, 0); // a frame with new tiles on the right
    MapFrame();
    view_->SetCenter(0, 0);
    MapFrame();
    const int64_t drawn = port_->DrawnTilePixels();
    view_->SetHoverTracking(true);
    view_->SetHover(&At(2, 2));
    view_->SetSelected(&At(-1, 1));
    MapFrame();
    view_->SetCenter(0.5f, 0);
    MapFrame();
    EXPECT_EQ(port_->DrawnTilePixels(), drawn);
    // An edit draws again only the chunks of tiles around its location.
    At(0, 0).SetMonsterLevel(9);
    MapFrame();
    EXPECT_GT(port_->DrawnTilePixels(), drawn);
    EXPECT_LE(port_->DrawnTilePixels() - drawn, 9 * 64 * 64);
}

TEST_F(MapTiles, AZoomShowsTheOldTilesStretchedAtOnceAndTheFreshFrameOnceIdle) {
    const struct {
        const char* zoom;
        float scale;
    } cases[] = {
        {"a wheel notch in", 32 + 32 / 15.0f},
        {"a wheel notch out", 32 - 32 / 15.0f},
        {"a key step in", 35.2f},
        {"to half the scale", 16},
        {"to twice the scale", 64},
    };
    for (const auto& c : cases) {
        SharpAtScale32();
        const int64_t drawn = port_->DrawnTilePixels();
        const size_t textures = port_->MapTileTextures();
        view_->SetScale(c.scale);
        const QImage stretched = MapFrame();
        EXPECT_TRUE(port_->MapBlurred()) << c.zoom;
        // The tiles drawn ahead around the old frame hold all of the new one.
        EXPECT_EQ(port_->DrawnTilePixels(), drawn) << c.zoom;
        const QImage sharp = SharpMapFrame();
        EXPECT_FALSE(port_->MapBlurred()) << c.zoom;
        EXPECT_GT(port_->DrawnTilePixels(), drawn) << c.zoom;
        // The old tiles are gone once replaced.
        EXPECT_LE(port_->MapTileTextures(), std::max<size_t>(textures, 9)) << c.zoom;
        const QImage fresh = FreshFrame();
        EXPECT_EQ(Differing(sharp, fresh), 0) << c.zoom;
        EXPECT_LE(Unlike(stretched, fresh), kMapWidth * kMapHeight / 20) << c.zoom;
    }
}

TEST_F(MapTiles, ZoomStepsInARowStretchTheSharpTilesNotAStretchedPicture) {
    constexpr float kNotch = 1 + 1 / 15.0f;
    SharpAtScale32();
    const size_t textures = port_->MapTileTextures();
    ASSERT_LE(textures, 9u); // the tiles meeting 832 x 752 pixels around the frame
    float scale = 32;
    for (int step = 0; step < 3; ++step) {
        scale *= kNotch;
        view_->SetScale(scale);
        MapFrame();
    }
    const QImage threeSteps = MapFrame();
    EXPECT_TRUE(port_->MapBlurred());
    SharpAtScale32();
    view_->SetScale(scale);
    EXPECT_EQ(Differing(MapFrame(), threeSteps), 0);

    // With some idle work between the steps, and back and forth.
    SharpAtScale32();
    for (const float step : {kNotch, kNotch, 1 / kNotch, kNotch, 1 / kNotch, 1 / kNotch}) {
        scale = view_->Scale() * step;
        view_->SetScale(scale);
        MapFrame();
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::processEvents();
        }
        // The pool of the current scale, and stand-ins for at most twice as many tiles.
        EXPECT_LE(port_->MapTileTextures(), 3 * 9u) << scale;
    }
    const QImage sharp = SharpMapFrame();
    EXPECT_LE(port_->MapTileTextures(), 9u);
    EXPECT_EQ(Differing(sharp, FreshFrame()), 0);
}

TEST_F(MapTiles, AZoomThenAPanShowsWhatNoTileHoldsSharpAtOnce) {
    constexpr float kScale = 32 + 32 / 15.0f;
    // Far away nothing stands in: the frame is drawn afresh at once.
    SharpAtScale32();
    view_->SetScale(kScale);
    MapFrame();
    view_->SetCenter(60, 0);
    const QImage far = MapFrame();
    EXPECT_FALSE(port_->MapBlurred());
    EXPECT_EQ(Differing(far, FreshFrame()), 0);

    // Half over what the old tiles hold: that half stretched, the other drawn at once.
    SharpAtScale32();
    view_->SetScale(kScale);
    MapFrame();
    const int64_t drawn = port_->DrawnTilePixels();
    view_->SetCenter(12, 0);
    const QImage half = MapFrame();
    EXPECT_TRUE(port_->MapBlurred());
    EXPECT_GT(port_->DrawnTilePixels(), drawn);
    const QImage sharp = SharpMapFrame();
    const QImage fresh = FreshFrame();
    EXPECT_EQ(Differing(sharp, fresh), 0);
    EXPECT_LE(Unlike(half, fresh), kMapWidth * kMapHeight / 20);
    // The right part lies beyond the old tiles: sharp already.
    const QRect beyond(kMapWidth - 60, 0, 60, kMapHeight);
    EXPECT_EQ(Differing(half.copy(beyond), fresh.copy(beyond)), 0);

    // A zoom out to half the scale before any tile around the frame is drawn: the middle quarter
    // stretched, the ring around it drawn at once.
    port_->ForgetMapTiles();
    view_->SetScale(32);
    view_->SetCenter(0, 0);
    MapFrame();
    const int64_t before = port_->DrawnTilePixels();
    view_->SetScale(16);
    const QImage ring = MapFrame();
    EXPECT_TRUE(port_->MapBlurred());
    EXPECT_GT(port_->DrawnTilePixels(), before);
    EXPECT_LT(port_->DrawnTilePixels() - before, kMapWidth * kMapHeight);
    const QImage sharpRing = SharpMapFrame();
    const QImage freshRing = FreshFrame();
    EXPECT_EQ(Differing(sharpRing, freshRing), 0);
    EXPECT_LE(Unlike(ring, freshRing), kMapWidth * kMapHeight / 20);
}

TEST_F(MapTiles, AnEditWhileStretchedShowsAtOnceAndLeavesNothingStale) {
    constexpr float kScale = 32 + 32 / 15.0f;
    SharpAtScale32();
    view_->SetScale(kScale);
    MapFrame();
    ASSERT_TRUE(port_->MapBlurred());
    At(0, 0).SetGround(At(0, 0).Ground() == 0 ? 1 : 0);
    At(-3, 2).SetMonsterLevel(9);
    const QImage edited = MapFrame();
    EXPECT_TRUE(port_->MapBlurred());
    const QImage sharp = SharpMapFrame();
    const QImage fresh = FreshFrame();
    EXPECT_EQ(Differing(sharp, fresh), 0);
    // Both locations as a fresh frame draws them, inside their borders.
    const auto location = [&](int x, int y) {
        const double left = kMapWidth / 2.0 + kScale * x;
        const double top = kMapHeight / 2.0 + kScale * (y - 1);
        return QRect(static_cast<int>(left) + 2, static_cast<int>(top) + 2,
                     static_cast<int>(kScale) - 4, static_cast<int>(kScale) - 4);
    };
    for (const QRect& r : {location(0, 0), location(-3, 2)}) {
        EXPECT_EQ(Differing(edited.copy(r), fresh.copy(r)), 0) << r.x() << "," << r.y();
    }
}

TEST_F(MapTiles, AZoneChangeOrALayerSwitchWhileStretchedDrawsEverythingAfresh) {
    Zone other(nullptr);
    for (int x = -10; x <= 10; ++x) {
        for (int y = -8; y <= 8; ++y) {
            other.LocationAt(x, y)->SetGround(static_cast<uint8_t>((x + y) % 2 == 0 ? 1 : 0));
        }
    }
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"another zone", [&] { view_->SetZone(&other); }},
        {"another zone and back",
         [&] {
             view_->SetZone(&other);
             MapFrame();
             view_->SetZone(&zone_);
         }},
        {"a layer switched off", [&] { view_->SetMonsters(false); }},
        {"simple drawing", [&] { view_->SetSimple(true); }},
    };
    for (const auto& c : cases) {
        view_->SetZone(&zone_);
        view_->SetMonsters(true);
        view_->SetSimple(false);
        SharpAtScale32();
        view_->SetScale(32 + 32 / 15.0f);
        MapFrame();
        ASSERT_TRUE(port_->MapBlurred()) << c.change;
        c.make();
        const QImage changed = MapFrame();
        EXPECT_FALSE(port_->MapBlurred()) << c.change;
        EXPECT_EQ(Differing(changed, FreshFrame()), 0) << c.change;
    }
}
