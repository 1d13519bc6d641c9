/*
 * Converts between calendar dates and the day count held by Date, using the days-from-civil
 * algorithm counted from 1970 and shifted by the 25569 days between the map files' zero date and
 * 1970. FromYmd checks its input before converting, and Parse reads the dotted text and passes it
 * to FromYmd. Each accessor derives year, month and day again from the stored count.
 */
#include "core/model/Date.h"

#include <cstdio>
#include <ctime>

namespace orvelle {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March so that the leap day falls at the end, and uses 400-year eras of
    // 146097 days. Trace for 1899-12-30: era 4, yoe 299, doy 304, doe 109511, so 4*146097 + 109511
    // - 719468 = -25569.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(int64_t z) {
    // Inverse of DaysFromCivil: rebases the count on 0000-03-01, splits it into era and day of
    // era, then turns the March-based month back into a January-based one, adding a year for
    // January and February.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kZeroDateFromUnix = DaysFromCivil(1899, 12, 30);
static_assert(kZeroDateFromUnix == -25569);

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads minDigits..maxDigits decimal digits at pos; -1 when there are none or too many.
int ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits) {
    const size_t start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // A further digit past maxDigits fails the read: "123" with at most two digits gives -1, not
    // 12.
    const bool moreDigits = pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
    return pos - start < minDigits || moreDigits ? -1 : value;
}

} // namespace

std::optional<Date> Date::FromYmd(int year, int month, int day) {
    // The leap rule rejects day 29 of month 2 in 1900, which is divisible by 100 but not by 400.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kZeroDateFromUnix;
    return Date(static_cast<int32_t>(days));
}

std::optional<Date> Date::Parse(std::string_view text) {
    size_t pos = 0;
    const int day = ReadNumber(text, pos, 1, 2);
    if (day < 0 || pos >= text.size() || text[pos++] != '.') {
        return std::nullopt;
    }
    const int month = ReadNumber(text, pos, 1, 2);
    if (month < 0 || pos >= text.size() || text[pos++] != '.') {
        return std::nullopt;
    }
    const int year = ReadNumber(text, pos, 4, 4);
    // Any text after the year rejects the whole string.
    if (year < 0 || pos != text.size()) {
        return std::nullopt;
    }
    return FromYmd(year, month, day);
}

Date Date::Today() {
    const int64_t seconds = LocalWallClockSeconds();
    // Floor division: seconds = -1 gives day -1, where plain division would give 0.
    const int64_t days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    return Date(static_cast<int32_t>(days - kZeroDateFromUnix));
}

int Date::Year() const {
    return CivilFromDays(days_ + kZeroDateFromUnix).year;
}
int Date::Month() const {
    return CivilFromDays(days_ + kZeroDateFromUnix).month;
}
int Date::Day() const {
    return CivilFromDays(days_ + kZeroDateFromUnix).day;
}

std::string Date::Text() const {
    const Civil c = CivilFromDays(days_ + kZeroDateFromUnix);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", c.day, c.month, c.year);
    return buffer;
}

int64_t LocalWallClockSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is the zone's offset from UTC, so local wall time is counted as if it were UTC.
    return static_cast<int64_t>(now) + local.tm_gmtoff;
}

} // namespace orvelle
