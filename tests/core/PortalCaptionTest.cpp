/*
 * Checks the caption built for a portal from its coordinates, name, price, share and percent. The
 * price is printed with two decimals and its unit only when it is above zero. The share part
 * appears only when the share name is non-empty. Text goes in and comes out as Windows-1251.
 */
#include "core/view/PortalCaption.h"

#include "core/model/Cp1251.h"

#include <gtest/gtest.h>

using namespace orvelle;

TEST(PortalCaption, JoinsDestinationPriceAndShare) {
    struct Case {
        int x, y;
        const char* text;
        float cost;
        const char* share;
        int percent;
        const char* expected;
    };
    const Case cases[] = {
        {10, -5, "Город", 1.5f, "abc", 50, "[10/-5] Город 1.50 мм/т(abc:50%)"},
        {0, 0, "Город", 0.0f, "abc", 50, "[0/0] Город(abc:50%)"},
        {0, 0, "Город", -2.0f, "", 50, "[0/0] Город"},
        {-180, 180, "", 12.345f, "", 0, "[-180/180]  12.35 мм/т"},
        {1, 2, "x", 0.004f, "Доля", -7, "[1/2] x 0.00 мм/т(Доля:-7%)"},
    };
    for (const Case& c : cases) {
        const std::string caption =
            PortalCaption(c.x, c.y, Utf8ToCp1251(c.text), c.cost, Utf8ToCp1251(c.share), c.percent);
        EXPECT_EQ(Cp1251ToUtf8(caption), c.expected);
    }
}
