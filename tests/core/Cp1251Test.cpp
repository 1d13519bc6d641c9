#include "core/model/Cp1251.h"

#include <gtest/gtest.h>

using namespace orvelle;

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, ConvertsCyrillicBothWays) {
    const std::string cp = "\xCC\xEE\xF0\xE5 \xA8\xB8 \xB9"; // "Море Ёё №"
    const std::string utf8 = "Море Ёё №";
    EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
    EXPECT_EQ(Utf8ToCp1251(utf8), cp);
}

TEST(Cp1251, Utf8EdgeCases) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\xE4\xB8\xADz", "a?z"}, // U+4E2D has no Windows-1251 form
        {"\xF0\x9F\x98\x80", "?"}, // four-byte character
        {"ab\xFF", ""},            // invalid lead byte
        {"\xD0", ""},              // truncated sequence
        {"\xC0\xAF", ""},          // overlong "/"
        {"\xED\xA0\x80", ""},      // surrogate
        {"\xD0\x41", ""},          // bad continuation byte
        {"\xC2\x98", "\x98"},      // the unassigned byte keeps its control code point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
    }
}

TEST(Cp1251, LowerCaseCoversCyrillicCapitals) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"Море/Вода", "море/вода"},           {"ЁЖИК Ёж", "ёжик ёж"},
        {"ЎЈҐЄЇІЅЂЃЉЊЌЋЏ", "ўјґєїіѕђѓљњќћџ"}, {"ТПК Abc 12,-3 №", "тпк abc 12,-3 №"},
        {"уже маленькие", "уже маленькие"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(Cp1251Lower(Utf8ToCp1251(c.utf8))), c.expected) << c.utf8;
    }
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    // Small letters and non-letters are fixed points: lowering twice changes nothing more.
    EXPECT_EQ(Cp1251Lower(Cp1251Lower(bytes)), Cp1251Lower(bytes));
}
