#include "core/model/MapClasses.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace orvelle;

namespace {

constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

class RoadForm : public ::testing::Test {
protected:
    Map map_;
    Zone* zone_ = &map_.Zones()[map_.Zones().Add(std::make_unique<Zone>(&map_))];

    Location& At(int x, int y) { return *zone_->LocationAt(x, y); }
};

} // namespace

TEST_F(RoadForm, NeighboursLinkAndUnlinkAsTheirRoadsAndFormsChange) {
    Location& a = At(0, 0);
    Location& b = At(1, 0);
    a.SetRoadType(kRoadTypeHighway);
    EXPECT_EQ(a.RoadForm(), 0);
    b.SetRoadType(kRoadTypePath);
    EXPECT_EQ(a.RoadForm(), 0x08);
    EXPECT_EQ(b.RoadForm(), 0x80);

    b.SetAutoRoadForm(false); // keeps 0x80 as its manual form, which points back
    EXPECT_EQ(b.RoadForm(), 0x80);
    EXPECT_EQ(a.RoadForm(), 0x08);

    b.SetRoadForm(0);
    EXPECT_EQ(a.RoadForm(), 0);
    b.SetRoadForm(0x80);
    EXPECT_EQ(a.RoadForm(), 0x08);
    b.SetRoadForm(0x08);
    EXPECT_EQ(a.RoadForm(), 0);
    EXPECT_EQ(b.RoadForm(), 0x08);
}

TEST_F(RoadForm, RemovingARoadClearsItsFormAndTheBitsPointingAtIt) {
    Location& centre = At(10, 10);
    centre.SetRoadType(kRoadTypePath);
    for (int d = 0; d < 8; ++d) {
        At(10 + kDx[d], 10 + kDy[d]).SetRoadType(kRoadTypeHighway);
    }
    ASSERT_EQ(centre.RoadForm(), 0xFF);
    EXPECT_EQ(At(9, 9).RoadForm() & 0x10, 0x10);

    centre.SetRoadType(kRoadTypeNone);
    EXPECT_EQ(centre.RoadForm(), 0);
    for (int d = 0; d < 8; ++d) {
        const unsigned towardsCentre = 1u << ((d + 4) % 8);
        EXPECT_EQ(At(10 + kDx[d], 10 + kDy[d]).RoadForm() & towardsCentre, 0u) << d;
    }
}

TEST_F(RoadForm, BitsTowardsTheOutsideKeepTheirValue) {
    Location& edge = At(180, 0);
    edge.SetRoadType(kRoadTypeHighway);
    edge.SetAutoRoadForm(false);
    edge.SetRoadForm(0x08 | 0x01);
    edge.SetAutoRoadForm(true);
    EXPECT_EQ(edge.RoadForm(), 0x08); // (181, 0) decides nothing; (179, -1) has no road

    At(179, 0).SetRoadType(kRoadTypePath);
    EXPECT_EQ(edge.RoadForm(), 0x08 | 0x80);
    At(179, 0).SetRoadType(kRoadTypeNone);
    EXPECT_EQ(edge.RoadForm(), 0x08);

    edge.SetRoadType(kRoadTypeNone); // an automatic form without a road is 0, whatever it kept
    EXPECT_EQ(edge.RoadForm(), 0);
    edge.SetRoadType(kRoadTypePath);
    EXPECT_EQ(edge.RoadForm(), 0);
}

TEST_F(RoadForm, CornerLocationSeesOnlyItsThreeNeighbours) {
    Location& corner = At(-180, -180);
    corner.SetRoadType(kRoadTypeHighway);
    At(-179, -180).SetRoadType(kRoadTypeHighway);
    At(-180, -179).SetRoadType(kRoadTypeHighway);
    At(-179, -179).SetRoadType(kRoadTypeHighway);
    EXPECT_EQ(corner.RoadForm(), 0x08 | 0x10 | 0x20);
}

TEST_F(RoadForm, OnlyTheEditedLocationNotifies) {
    std::vector<Location*> reported;
    const Connection locationListener =
        zone_->locationChanged.Connect([&reported](Location& l) { reported.push_back(&l); });
    At(0, 1).SetRoadType(kRoadTypePath);
    reported.clear();
    At(0, 0).SetRoadType(kRoadTypePath); // changes the form of (0, 1) too
    EXPECT_EQ(At(0, 1).RoadForm(), 0x02);
    EXPECT_EQ(reported, std::vector<Location*>{&At(0, 0)});
}

TEST_F(RoadForm, UpdateWithoutNeighboursLeavesThemStale) {
    Location& a = At(0, 0);
    Location& b = At(0, -1);
    a.SetRoadType(kRoadTypePath);
    b.SetRoadType(kRoadTypePath);
    b.SetAutoRoadForm(false);
    b.SetRoadForm(0x20); // points down at a
    ASSERT_EQ(a.RoadForm(), 0x02);
    a.UpdateRoadForm(Location::kSelfOnly);
    EXPECT_EQ(a.RoadForm(), 0x02);
    a.SetAutoRoadForm(false);
    a.SetRoadForm(0);
    a.UpdateRoadForm(Location::kWithNeighbours); // manual forms are left alone
    EXPECT_EQ(a.RoadForm(), 0);
    EXPECT_EQ(b.RoadForm(), 0x20);
}

// Whatever setters run, every location with a road and an automatic form is linked exactly to
// the neighbours that have a road and an automatic form or a manual form pointing back; bits
// towards the outside keep the value they had when the form became automatic or lost its road; an
// automatic form without road is 0; manual forms change only through SetRoadForm.
TEST_F(RoadForm, InvariantHoldsAfterRandomSetterSequences) {
    struct Region {
        int x0, y0;
    };
    // A corner, so that bits towards the outside take part, and an inner patch.
    const Region regions[] = {{176, -180}, {-3, -3}};
    constexpr int size = 5;
    for (const Region& region : regions) {
        Map localMap;
        Zone z(&localMap);
        std::vector<Location*> cells;
        for (int x = region.x0; x < region.x0 + size; ++x) {
            for (int y = region.y0; y < region.y0 + size; ++y) {
                cells.push_back(z.LocationAt(x, y));
            }
        }
        // The expected forms: manual ones as last set, outside bits as kept.
        std::vector<unsigned> manual(cells.size(), 0);
        std::vector<unsigned> kept(cells.size(), 0);
        int reported = 0;
        const Connection locationListener =
            z.locationChanged.Connect([&reported](Location&) { ++reported; });

        std::mt19937 random(20240611u + static_cast<unsigned>(region.x0));
        for (int step = 0; step < 4000; ++step) {
            const size_t i = random() % cells.size();
            Location& l = *cells[i];
            const int before = reported;
            bool changes = false;
            switch (random() % 3) {
            case 0: {
                const auto value = static_cast<uint8_t>(random() % 7 == 0 ? 3 : random() % 3);
                changes = value != l.RoadType();
                l.SetRoadType(value);
                break;
            }
            case 1: {
                const bool value = random() % 2 == 0;
                changes = value != l.AutoRoadForm();
                if (changes && !value) {
                    manual[i] = l.RoadForm();
                }
                l.SetAutoRoadForm(value);
                if (changes && value) {
                    kept[i] = l.RoadForm(); // its bits towards the outside are what it keeps
                }
                break;
            }
            default: {
                const auto value = static_cast<uint8_t>(random() % 256);
                changes = !l.AutoRoadForm() && value != l.RoadForm();
                if (!l.AutoRoadForm()) {
                    manual[i] = value;
                }
                l.SetRoadForm(value);
                break;
            }
            }
            ASSERT_EQ(reported - before, changes ? 1 : 0) << "step " << step;

            for (size_t k = 0; k < cells.size(); ++k) {
                const Location& c = *cells[k];
                if (!c.AutoRoadForm()) {
                    ASSERT_EQ(c.RoadForm(), manual[k]) << "step " << step;
                    continue;
                }
                if (c.RoadType() == kRoadTypeNone) {
                    ASSERT_EQ(c.RoadForm(), 0) << "step " << step;
                    kept[k] = 0; // a road laid later starts from the cleared form
                    continue;
                }
                for (int d = 0; d < 8; ++d) {
                    const unsigned bit = 1u << d;
                    const Location* n = z.LocationAt(c.X() + kDx[d], c.Y() + kDy[d]);
                    bool expected;
                    if (n == nullptr) {
                        expected = (kept[k] & bit) != 0;
                    } else {
                        const unsigned back = 1u << ((d + 4) % 8);
                        expected = n->RoadType() != kRoadTypeNone &&
                                   (n->AutoRoadForm() || (n->RoadForm() & back) != 0);
                    }
                    ASSERT_EQ((c.RoadForm() & bit) != 0, expected)
                        << "step " << step << " cell " << c.X() << "," << c.Y() << " bit " << d;
                }
            }
        }
    }
}
