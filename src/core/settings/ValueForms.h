#pragma once

#include "core/model/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

// The text forms of the settings file's values. Independent of the process locale: numbers always
// use "." as the decimal separator. Parsers take the whole text and give the caller's default when
// it does not parse.
namespace orvelle {

std::string FormatInteger(int32_t value);
// Decimal, or hexadecimal after "0x", "0X" or "$", with an optional sign. Hexadecimal takes up to
// 32 bits as a two's complement value ("$FFFFFFFF" is -1).
int32_t ParseInteger(std::string_view text, int32_t defaultValue);

std::string FormatBool(bool value);
// An integer: nonzero is true.
bool ParseBool(std::string_view text, bool defaultValue);

// General notation with up to 15 significant digits and no trailing zeros (32, 1.5,
// 35.2000007629395 for the float 35.2).
std::string FormatNumber(double value);
// A finite decimal number with "." as separator; anything else (a comma, "nan") gives the default.
double ParseNumber(std::string_view text, double defaultValue);

// "#AARRGGBB" in upper-case hexadecimal; a channel v becomes trunc(v * 255) kept in 0..255.
std::string FormatColor(const Color& color);
// A text of any length but nine gives the default colour; otherwise the first character is
// skipped and each pair that is not two hexadecimal digits gives 0 for its channel.
Color ParseColor(std::string_view text, const Color& defaultColor);

} // namespace orvelle
