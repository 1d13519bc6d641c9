#include "core/view/RoadFormClick.h"

#include <gtest/gtest.h>

using namespace orvelle;

TEST(RoadFormClick, BandsOfTheEditorWidget) {
    struct Case {
        int x, y;
        uint8_t bits;
    };
    // On 53 x 53 pixels the bands are x <= 21, 21 <= x <= 31, x >= 31 (and the same for y).
    const Case cases[] = {
        {5, 5, 0x01},   {21, 5, 0x03},  {21, 21, 0x83}, {21, 26, 0x80}, {26, 26, 0x00},
        {26, 0, 0x02},  {52, 0, 0x04},  {52, 26, 0x08}, {52, 52, 0x10}, {26, 52, 0x20},
        {0, 52, 0x40},  {0, 26, 0x80},  {31, 31, 0x38}, {31, 21, 0x0E}, {22, 22, 0x00},
        {30, 30, 0x00}, {-3, -3, 0x01}, {60, 60, 0x10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoadFormBitsAt(53, 53, c.x, c.y), c.bits) << c.x << "," << c.y;
    }
}

TEST(RoadFormClick, BandWidthFollowsTheWidth) {
    // a = trunc(0.1 * 100) = 10 on a 100 x 40 widget: cx = 50, cy = 20, top band y <= 10.
    EXPECT_EQ(RoadFormBitsAt(100, 40, 40, 5), 0x03);
    EXPECT_EQ(RoadFormBitsAt(100, 40, 40, 10), 0x83);
    EXPECT_EQ(RoadFormBitsAt(100, 40, 41, 11), 0x00);
    EXPECT_EQ(RoadFormBitsAt(100, 40, 99, 39), 0x10);
}
