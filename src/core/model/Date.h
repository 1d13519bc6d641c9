#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A calendar date held as whole days since 30.12.1899 (the zero date of map files), plus the
// wall-clock helpers the model needs. Years run from 1 to 9999.
namespace orvelle {

class Date {
public:
    constexpr Date() noexcept = default;

    static constexpr Date FromDays(int32_t days) noexcept { return Date(days); }
    // None when the day, month or year does not make a date.
    static std::optional<Date> FromYmd(int year, int month, int day);
    // Day and month of one or two digits and a year of four, separated by "." ("dd.mm.yyyy").
    static std::optional<Date> Parse(std::string_view text);
    // The local calendar date.
    static Date Today();

    constexpr int32_t Days() const noexcept { return days_; }
    int Year() const;
    int Month() const;
    int Day() const;
    // "dd.mm.yyyy"
    std::string Text() const;

    friend constexpr auto operator<=>(Date, Date) = default;

private:
    constexpr explicit Date(int32_t days) noexcept : days_(days) {}

    int32_t days_ = 0;
};

// The local wall-clock time as seconds since 1970-01-01 00:00, without time-zone adjustment: the
// clock against which location update times are compared.
int64_t LocalWallClockSeconds();

} // namespace orvelle
