/*
 * Checks the text conversions a map file is built from: integers written into a caller's buffer
 * and read back strictly, float costs written in a general form that reads back to the same float
 * and read leniently as zero, and texts escaped for attribute values or written through a sink in
 * raw, UTF-8 or notes form.
 */
#include "core/mapfile/MapTextFormat.h"
#include "core/mapfile/StringSink.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace orvelle;

TEST(MapFileFormat, WritesIntegers) {
    // The smallest 64-bit value takes 20 characters, which the 24-byte buffer holds; the string is
    // built from the buffer and what WriteInteger returns, so no terminating NUL is needed.
    const std::pair<int64_t, std::string> cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {10, "10"},
        {-180, "-180"},
        {1262304000, "1262304000"},
        {INT32_MIN, "-2147483648"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [value, text] : cases) {
        char buffer[24];
        EXPECT_EQ(std::string(buffer, WriteInteger(buffer, value)), text);
    }
}

TEST(MapFileFormat, ReadsIntegersStrictly) {
    // A whole decimal text with an optional sign and leading zeros is accepted; a blank at either
    // end, hex, a fraction or a value outside 32 bits gives no value.
    const std::pair<std::string, std::optional<int32_t>> cases[] = {
        {"0", 0},
        {"-180", -180},
        {"+5", 5},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"99999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseInteger(text), value) << text;
    }
    // IntegerOr gives the fallback where ParseInteger would give no value.
    EXPECT_EQ(IntegerOr("x", -181), -181);
}

TEST(MapFileFormat, WritesCostsInGeneralForm) {
    // Costs show 15 significant digits of the float's exact value, so 0.1f shows as
    // 0.100000001490116; 1e14 and 0.0001 stay fixed, while 1e20 and 1e-6 take an exponent with a
    // capital E and no plus sign, and negative zero prints as 0.
    const std::pair<float, std::string> cases[] = {
        {2.5f, "2.5"},
        {0.1f, "0.100000001490116"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {-3.75f, "-3.75"},
        {123456789.0f, "123456792"},
        {1e14f, "100000000376832"},
        {1e20f, "1.00000002004088E20"},
        {0.0001f, "0.0000999999974737875"},
        {1e-6f, "9.99999997475243E-7"},
    };
    for (const auto& [cost, text] : cases) {
        EXPECT_EQ(FormatCost(cost), text);
        // Every written text must read back to the same float; for -0.0f this holds because it
        // compares equal to 0.
        EXPECT_EQ(ParseCost(text), cost) << text;
    }
}

TEST(MapFileFormat, ReadsCostsOrZero) {
    // Anything but a complete finite decimal that fits a float reads as 0: a comma, a trailing
    // blank, inf, nan, and 1e39, which overflows a float.
    const std::pair<std::string, float> cases[] = {
        {"2.5", 2.5f},   {"-1.5", -1.5f}, {"+1", 1.0f},   {".5", 0.5f},   {"1e+2", 100.0f},
        {"1E2", 100.0f}, {"", 0.0f},      {"abc", 0.0f},  {"1,5", 0.0f},  {"inf", 0.0f},
        {"nan", 0.0f},   {"1e999", 0.0f}, {"1e39", 0.0f}, {"2.5 ", 0.0f}, {"--1", 0.0f},
    };
    for (const auto& [text, cost] : cases) {
        EXPECT_EQ(ParseCost(text), cost) << text;
    }
}

TEST(MapFileFormat, EscapesTexts) {
    EXPECT_EQ(EscapeText("x < y & z", false), "x &lt; y &amp; z");
    EXPECT_EQ(EscapeText("say \"hi\" >", false), "say &quot;hi&quot; &gt;");
    // An existing reference is escaped again, so escaping twice does not give the same text.
    EXPECT_EQ(EscapeText("&lt;", false), "&amp;lt;");
    // With the flag set, only a CR LF pair becomes backslash n; a lone CR or LF is kept.
    EXPECT_EQ(EscapeText("a\r\nb\rc\nd", true), "a\\nb\rc\nd");
    EXPECT_EQ(EscapeText("a\r\nb", false), "a\r\nb");

    // Each WriteText appends to the sink in turn: Utf8 converts single-byte text to UTF-8 and
    // escapes it, Raw writes the bytes untouched, and Utf8Notes also turns CR LF into backslash n.
    StringSink sink;
    WriteText(sink, "\xCC\xEE\xF0\xE5 & \"", TextForm::Utf8);
    WriteText(sink, "|", TextForm::Raw);
    WriteText(sink, "\xC0\r\n", TextForm::Utf8Notes);
    WriteText(sink, "|\xC0", TextForm::Raw);
    EXPECT_EQ(sink.Text(), "Море &amp; &quot;|А\\n|\xC0");
}

TEST(MapFileFormat, WritesLongNotesAcrossPieces) {
    // CR LF pairs fall on every possible offset, also across the writer's internal pieces.
    std::string notes;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        notes += i % 3 == 0 ? "\r\n" : "\xE0";
        expected += i % 3 == 0 ? "\\n" : "а";
    }
    // The lone CR at the very end has no LF after it, so it must come out unchanged.
    notes += '\r';
    expected += '\r';
    StringSink sink(8 * 1024);
    WriteText(sink, notes, TextForm::Utf8Notes);
    EXPECT_EQ(sink.Text(), expected);
}
