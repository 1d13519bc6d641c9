#pragma once

#include <string>
#include <string_view>

// Conversions between the model's single-byte Windows-1251 texts and UTF-8 (map files, the UI,
// the console). Every Windows-1251 byte has a Unicode form (0x98, unassigned, maps to U+0098), so
// Cp1251ToUtf8 is lossless.
namespace orvelle {

std::string Cp1251ToUtf8(std::string_view text);

// Characters without a Windows-1251 form become "?"; text that is not valid UTF-8 gives "".
std::string Utf8ToCp1251(std::string_view text);

// The Unicode code point of one Windows-1251 byte.
char32_t Cp1251ToCodePoint(unsigned char byte);

// Lower case of a Windows-1251 text: Latin and Cyrillic capitals (Ё, Ў, Є, Ї, І, Ґ and the
// Serbian and Macedonian letters included) become their small letters; other bytes stay.
std::string Cp1251Lower(std::string_view text);

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace orvelle
