#include "display/ViewportFixture.h"
#include "model/Building.h"
#include "model/Date.h"
#include "model/Location.h"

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
                l.SetExportMark(k == 5);
                l.SetHasTpk(k == 6);
                l.SetSign(static_cast<uint8_t>(k == 7 ? 1 : 0));
                l.SetDome(k == 8);
                l.SetLocked(k == 9);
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
    // Each change in turn, the tiles of all earlier frames kept.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a pan by whole pixels", [&] { view_->SetCenter(3.0f / 32, -5.0f / 32); }},
        {"a pan by a fraction of a pixel", [&] { view_->SetCenter(0.3f, 0.45f); }},
        {"a zoom", [&] { view_->SetScale(37.5f); }},
        {"a pan at that scale", [&] { view_->SetCenter(0.3f + 7 / 37.5f, 0.45f); }},
        {"editing locations",
         [&] {
             At(2, 1).SetRoadType(2); // the neighbours' automatic road forms follow
             At(-3, 2).SetExportMark(true);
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
