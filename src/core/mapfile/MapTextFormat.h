#pragma once

#include "core/mapfile/ByteSink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value forms of map files: integers, the portal cost, the creation date and escaped texts,
// written straight into a byte sink and read from attribute text without allocating.
namespace orvelle {

// Writes the decimal form of value at out (at most 20 bytes) and returns the end.
char* WriteInteger(char* out, int64_t value);

// A decimal integer with an optional sign and nothing else around it, within 32 bits.
inline std::optional<int32_t> ParseInteger(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p++ == '-';
    }
    if (p == end || end - p > 11) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}
inline int32_t IntegerOr(std::string_view text, int32_t fallback) {
    return ParseInteger(text).value_or(fallback);
}

// The general number form: at most 15 significant digits, "." as separator, no trailing zeros,
// an exponent ("1E20", "1.5E-7") only for very large or very small values.
std::string FormatCost(float cost);
// A decimal number with "." and an optional exponent; 0 when the text is anything else.
float ParseCost(std::string_view text);

// How a model text (Windows-1251) is written into an attribute value.
enum class TextForm {
    Raw,       // the bytes unchanged, escaped
    Utf8,      // converted to UTF-8, escaped
    Utf8Notes, // converted to UTF-8, escaped, CR LF written as backslash and n
};

// The text with every occurrence of from, read left to right without overlaps, replaced by to.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Replaces "&", double quote, ">", "<" and NUL by their references and, with line breaks asked for,
// each CR LF pair by backslash and n. No replacement produces text a later one would touch, so
// one pass does the work of the five in order.
std::string EscapeText(std::string_view text, bool lineBreaks);

// Writes text in the given form into the sink.
void WriteText(ByteSink& sink, std::string_view text, TextForm form);

} // namespace orvelle
