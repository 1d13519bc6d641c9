#include "display/ZonePicture.h"

#include "display/ViewportFixture.h"
#include "core/mapfile/ByteSink.h"
#include "core/mapfile/StringSink.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Building.h"
#include "core/model/Location.h"
#include "core/model/Vocabulary.h"
#include "core/picture/MiniMapPicture.h"
#include "core/picture/PictureError.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace orvelle;
using namespace orvelle::test;

namespace {

class ZonePictureTest : public ViewportTest {
protected:
    // The zone's north-west corner, which the map surface shows at centre (-175, -177.25): every
    // layer and overlay, with roads, markers and a path across where small tiles meet.
    void FillCorner() {
        for (int x = -180; x <= -170; ++x) {
            for (int y = -180; y <= -173; ++y) {
                Location& location = At(x, y);
                location.SetGround((x + y) % 3 == 0 ? GroundCode::kGrass : GroundCode::kWater);
                if (y == -178 || x == -177) {
                    location.SetRoadType(x % 2 == 0 ? kRoadTypeHighway : kRoadTypePath);
                    location.SetAutoRoadForm(true);
                }
            }
        }
        At(-177, -178).SetRoadForm(0xFF);
        At(-178, -179).MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kPortal, 1));
        At(-177, -177).Set(LocationFlag::Dome, true);
        At(-176, -177).SetMonsterLevel(9);
        At(-175, -177).SetRadiation(40);
        At(-174, -178).Set(LocationFlag::Locked, true);
        At(-173, -178).Set(LocationFlag::ExportMark, true);
        At(-177, -176).Set(LocationFlag::ClanTeleport, true);
        At(-176, -176).Set(LocationFlag::Protected, true);
        At(-176, -176).Set(LocationFlag::Unique, true);
        At(-177, -175).SetSign(1);
        auto path = std::make_unique<AutopilotPath>("p");
        for (const auto& [x, y] : {std::pair{-180, -180}, {-171, -175}, {-178, -174}}) {
            path->Points().Add(std::make_unique<PathPoint>(At(x, y)));
        }
        zone_.Paths().Add(std::move(path));
        view_->SetGrid(true);
        view_->SetPaths(true);
    }

    // The first rows of the picture with the given tiles: rendering stops once they are out.
    std::vector<uint8_t> TopRows(int tileSize, int bands, int& rowCount) {
        ZonePicture::Options options = ZonePicture::OptionsOf(*view_, 0);
        options.tileSize = tileSize;
        std::vector<uint8_t> rows;
        rowCount = 0;
        const uint32_t side = ZonePicture::Side(options.scale);
        ZonePicture picture(*skin_);
        const bool finished = picture.Render(
            zone_, options,
            [&](const uint8_t* row) {
                rows.insert(rows.end(), row, row + side * 3);
                ++rowCount;
            },
            [&](int done, int total) {
                const int across = static_cast<int>(std::lround(std::sqrt(total)));
                return done <= bands * across;
            });
        EXPECT_FALSE(finished);
        return rows;
    }

    // Pixels of a w x h block at the picture's top left that differ by more than one step.
    static int Differences(const uint8_t* a, size_t aStride, const uint8_t* b, size_t bStride,
                           int w, int h) {
        int count = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = a + y * aStride + x * 3;
                const uint8_t* q = b + y * bStride + x * 3;
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(p[c] - q[c]) > 1) {
                        ++count;
                        break;
                    }
                }
            }
        }
        return count;
    }
};

} // namespace

TEST_F(ZonePictureTest, MatchesTheMapSurfaceAndShowsNoTileBorders) {
    FillCorner();
    // The frame shows the map from (-179.5, -180.5), 16 pixels in from the picture's corner, so
    // that no grid line lies on its edge, where clipping alone decides whether it shows.
    view_->SetCenter(-174.5f, -176.75f);
    const QImage frame = MapFrame().convertToFormat(QImage::Format_RGB888);
    const size_t side = ZonePicture::Side(view_->Scale());
    ASSERT_EQ(side, 361u * 32);

    int oneTileRows = 0;
    const std::vector<uint8_t> oneTile = TopRows(512, 1, oneTileRows);
    ASSERT_EQ(oneTileRows, 512);
    EXPECT_EQ(Differences(oneTile.data() + (16 * side + 16) * 3, side * 3, frame.constBits(),
                          frame.bytesPerLine(), kMapWidth, kMapHeight),
              0);

    // Tiles of 100 pixels cut through locations, roads, markers and the path; a patterned ground
    // texture shows any offset of the texture at their edges.
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pattern.setPixelColor(x, y, QColor(x * 32, y * 32, (x ^ y) * 32));
        }
    }
    pattern.save(QString::fromStdString((dir_ / "skin" / "e.jpg").string()), nullptr, 100);
    int bigRows = 0;
    int smallRows = 0;
    const std::vector<uint8_t> big = TopRows(512, 1, bigRows);
    const std::vector<uint8_t> small = TopRows(100, 2, smallRows);
    ASSERT_EQ(smallRows, 200);
    EXPECT_EQ(Differences(small.data(), side * 3, big.data(), side * 3, 400, 200), 0);
    EXPECT_NE(std::memcmp(big.data(), oneTile.data(), side * 3 * 200), 0)
        << "the patterned texture must show";
}

TEST_F(ZonePictureTest, RefusesTooLargeAPictureAndLeavesTheFileWhenStopped) {
    EXPECT_EQ(ZonePicture::Side(16), 5776u);
    EXPECT_EQ(ZonePicture::Side(20.5f), 7401u);
    try {
        ZonePicture::Side(256);
        ADD_FAILURE() << "no error";
    } catch (const PictureError& error) {
        EXPECT_STREQ(error.what(), "At scale 256 the picture of the zone would be 92416 x 92416 "
                                   "pixels; it can be at most 32768 x 32768. Choose a smaller "
                                   "scale.");
    }

    WriteFileBytes(dir_ / "old.png", "old picture");
    ZonePicture picture(*skin_);
    ZonePicture::Options options = ZonePicture::OptionsOf(*view_, 0);
    options.scale = 16;
    int calls = 0;
    EXPECT_FALSE(picture.Save(zone_, options, dir_ / "old.png", [&](int, int) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadFileBytes(dir_ / "old.png"), "old picture");
}

TEST_F(ZonePictureTest, MiniMapPictureIsWhatTheMiniMapSurfaceShows) {
    // Filled while the view does not show the zone: each change would otherwise upload the
    // minimap anew.
    view_->SetZone(nullptr);
    for (int x = -180; x <= 180; ++x) {
        for (int y = -180; y <= 180; y += 7) {
            Location& location = At(x, y);
            location.SetGround(static_cast<uint8_t>((x * 7 + y * 3 + 400) % 9));
            location.SetRoadType(static_cast<uint8_t>((x + 180) % 11 == 0 ? 1 + (y & 1) : 0));
            location.SetMonsterLevel(static_cast<int16_t>((x + y + 360) % 10));
            location.SetRadiation(static_cast<int16_t>((x * y + 32768) % 150));
        }
    }
    view_->SetZone(&zone_);
    // The view frame lies over the locations of the visible rectangle; it is moved out of the way.
    view_->SetCenter(170, 170);
    const QImage frame = MiniMapFrame().convertToFormat(QImage::Format_RGB888);

    StringSink png;
    WriteMiniMapPicture(zone_, skin_->MiniMapColors(),
                        {view_->MinimapMonsters(), view_->MinimapRadiation()}, png);
    const std::string& bytes = png.Text();
    const QImage picture =
        QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "PNG")
            .convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(picture.size(), QSize(361, 361));
    EXPECT_EQ(Differences(picture.constBits(), picture.bytesPerLine(), frame.constBits(),
                          frame.bytesPerLine(), 340, 340),
              0);
}
