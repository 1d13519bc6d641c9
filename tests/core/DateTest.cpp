/*
 * Checks Date, a day count with day 0 at 30.12.1899, against its calendar fields, its dd.mm.yyyy
 * text and its strict Parse for years 1 to 9999. Today is compared with the C library's local
 * calendar.
 */
#include "core/model/Date.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>

using namespace orvelle;

TEST(Date, ZeroDateIs30December1899) {
    const Date zero;
    EXPECT_EQ(zero.Days(), 0);
    EXPECT_EQ(zero.Text(), "30.12.1899");
    EXPECT_EQ(Date::Parse("30.12.1899"), zero);
}

TEST(Date, CalendarRoundTrips) {
    struct Case {
        int year, month, day;
        int32_t days;
        const char* text;
    };
    // Day 61 is 01.03.1900 because 1900 has no 29 February. Days before the zero date are
    // negative, down to -693593 for 01.01.0001.
    const Case cases[] = {
        {1899, 12, 31, 1, "31.12.1899"},       {1900, 1, 1, 2, "01.01.1900"},
        {1900, 3, 1, 61, "01.03.1900"},        {1970, 1, 1, 25569, "01.01.1970"},
        {2000, 2, 29, 36585, "29.02.2000"},    {2010, 1, 1, 40179, "01.01.2010"},
        {1899, 12, 29, -1, "29.12.1899"},      {1, 1, 1, -693593, "01.01.0001"},
        {9999, 12, 31, 2958465, "31.12.9999"},
    };
    for (const Case& c : cases) {
        const auto date = Date::FromYmd(c.year, c.month, c.day);
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(date->Days(), c.days) << c.text;
        EXPECT_EQ(date->Text(), c.text);
        EXPECT_EQ(date->Year(), c.year);
        EXPECT_EQ(date->Month(), c.month);
        EXPECT_EQ(date->Day(), c.day);
        EXPECT_EQ(Date::Parse(c.text), date);
        EXPECT_EQ(Date::FromDays(c.days), *date);
    }
}

TEST(Date, ParseAcceptsOnlyRealDatesInDayMonthYearForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Day and month may have one or two digits, but the year needs exactly four. Separators must
    // be dots, and nothing may surround the date. 29.02 is valid only in leap years, and 1900 is
    // not one.
    const Case cases[] = {
        {"1.2.2010", true},     {"01.02.2010", true},  {"29.02.2012", true},
        {"29.02.2011", false},  {"29.02.1900", false}, {"31.04.2010", false},
        {"00.01.2010", false},  {"01.13.2010", false}, {"01.00.2010", false},
        {"01.01.0000", false},  {"01.01.10", false},   {"01.01.20100", false},
        {"001.01.2010", false}, {"01/01/2010", false}, {"01.01.2010 ", false},
        {" 01.01.2010", false}, {"", false},           {"..", false},
        {"1.1.", false},        {"-1.01.2010", false}, {"01.01.2010x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Date::Parse(c.text).has_value(), c.valid) << c.text;
    }
    EXPECT_EQ(Date::Parse("1.2.2010")->Text(), "01.02.2010");
}

TEST(Date, TodayFollowsTheLocalCalendar) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const Date today = Date::Today();
    // Tolerates a midnight passing between the two readings.
    const auto expected = Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    ASSERT_TRUE(expected.has_value());
    // Today may be one day later than the earlier local reading, never earlier.
    EXPECT_LE(today.Days() - expected->Days(), 1);
    EXPECT_GE(today.Days(), expected->Days());
}
