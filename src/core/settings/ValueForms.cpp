/*
 * Converts settings values to and from text without the process locale. Integers are decimal or
 * hexadecimal, and booleans are integers. Doubles go through to_chars and from_chars, and colours
 * are #AARRGGBB. Each parser demands the whole text and otherwise returns the caller's default.
 */
#include "core/settings/ValueForms.h"

#include "core/model/Cp1251.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvelle {

namespace {

// A pair that is not two hex digits makes only that channel 0, not the whole colour the default.
uint8_t ParsePair(std::string_view pair) {
    const int high = HexDigit(pair[0]);
    const int low = HexDigit(pair[1]);
    return high < 0 || low < 0 ? 0 : static_cast<uint8_t>(high * 16 + low);
}

} // namespace

std::string FormatInteger(int32_t value) {
    return std::to_string(value);
}

int32_t ParseInteger(std::string_view text, int32_t defaultValue) {
    bool negative = false;
    // One sign may come before the prefix, so "-$10" is -16.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return defaultValue;
    }
    uint64_t magnitude = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        // A digit whose value is not below the base is rejected, so "1A" gives the default in
        // decimal.
        if (digit < 0 || digit >= base) {
            return defaultValue;
        }
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checked after each digit, so the magnitude can never wrap; more than 32 bits gives the
        // default.
        if (magnitude > 0xFFFFFFFFu) {
            return defaultValue;
        }
    }
    int64_t value = 0;
    if (base == 16) {
        // Hexadecimal is read as 32-bit two's complement: "$FFFFFFFF" is -1, and "-$FFFFFFFF" is
        // 1.
        value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    } else {
        value = static_cast<int64_t>(magnitude);
    }
    if (negative) {
        value = -value;
    }
    // Only decimal can fall outside int32 here: "2147483648" gives the default, "-2147483648" does
    // not.
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<int32_t>(value);
}

std::string FormatBool(bool value) {
    return value ? "1" : "0";
}

bool ParseBool(std::string_view text, bool defaultValue) {
    // The default goes in as 1 or 0, so unparsable text keeps it; "2" and "-1" are both true.
    return ParseInteger(text, defaultValue ? 1 : 0) != 0;
}

std::string FormatNumber(double value) {
    if (value == 0) {
        return "0"; // also for -0
    }
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return {buffer, result.ptr};
}

double ParseNumber(std::string_view text, double defaultValue) {
    // from_chars rejects a leading plus, so one is stripped here; the second check stops "+-1"
    // from then parsing as -1.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return defaultValue;
        }
    }
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The text must be consumed whole and finite, so "1.5x", "inf" and an out-of-range value give
    // the default.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return defaultValue;
    }
    return value;
}

std::string FormatColor(const Color& color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Alpha first, matching the layout ParseColor reads back at positions 1..2.
    for (float channel : {color.alpha, color.red, color.green, color.blue}) {
        const uint8_t byte = Color::ChannelToByte(channel);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

Color ParseColor(std::string_view text, const Color& defaultColor) {
    // Only the length is checked; the first character may be anything.
    if (text.size() != 9) {
        return defaultColor;
    }
    // Alpha, taken from positions 1..2, goes in last, after red, green and blue.
    return Color::FromBytes(ParsePair(text.substr(3, 2)), ParsePair(text.substr(5, 2)),
                            ParsePair(text.substr(7, 2)), ParsePair(text.substr(1, 2)));
}

} // namespace orvelle
