/*
 * Turns model values into map-file attribute text and back: integers through a two-digit table,
 * portal costs through a fifteen-digit rendering and a strict parser, and Windows-1251 texts
 * through per-byte tables holding each byte's escaped or UTF-8 form. WriteText is the main path:
 * it reserves room in a ByteSink, copies each byte's prepared form into it and commits. EscapeText
 * reuses WriteText through a StringSink and rewrites CR LF afterwards with ReplaceAll.
 */
#include "core/mapfile/MapTextFormat.h"

#include "core/mapfile/StringSink.h"
#include "core/model/Cp1251.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvelle {
namespace {

// Entry n, from 0 to 99, sits at offset 2n as its two decimal digits, so WriteInteger emits two
// digits for each division by 100.
constexpr char kDigitPairs[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

// The written form of every byte of a model text: its reference when it must be escaped, its
// UTF-8 sequence in the UTF-8 forms.
struct ByteForm {
    // Room for the longest form, "&quot;" at six bytes. WriteText copies all seven bytes and then
    // advances by size, so only the first size bytes count.
    char bytes[7];
    uint8_t size;
};

// Builds one table. The five special bytes get their references in both forms; every other byte
// stays itself or, with utf8, becomes the UTF-8 conversion of that single Windows-1251 byte.
std::array<ByteForm, 256> MakeByteForms(bool utf8) {
    std::array<ByteForm, 256> forms{};
    for (int b = 0; b < 256; ++b) {
        ByteForm& form = forms[static_cast<std::size_t>(b)];
        std::string text;
        switch (b) {
        case '&':
            text = "&amp;";
            break;
        case '"':
            text = "&quot;";
            break;
        case '>':
            text = "&gt;";
            break;
        case '<':
            text = "&lt;";
            break;
        case '\0':
            // A raw NUL would end the whole text on reading; the reference reads back as NUL.
            text = "&#0;";
            break;
        default:
            text = utf8 ? Cp1251ToUtf8(std::string(1, static_cast<char>(b)))
                        : std::string(1, static_cast<char>(b));
        }
        std::memcpy(form.bytes, text.data(), text.size());
        form.size = static_cast<uint8_t>(text.size());
    }
    return forms;
}

// Both tables are built once, on the first call, and shared by every later WriteText. The flag
// picks the converted table for Utf8 and Utf8Notes.
const std::array<ByteForm, 256>& ByteForms(bool utf8) {
    static const std::array<ByteForm, 256> kRaw = MakeByteForms(false);
    static const std::array<ByteForm, 256> kConverted = MakeByteForms(true);
    return utf8 ? kConverted : kRaw;
}

} // namespace

char* WriteInteger(char* out, int64_t value) {
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        // Unsigned negation gives the magnitude even for INT64_MIN, whose positive value does not
        // fit in int64_t.
        magnitude = 0 - magnitude;
    }
    char digits[20];
    char* p = digits + sizeof digits;
    // Digits are filled from the end backwards, two per step. For 1234 the loop writes "34" and
    // leaves 12, and the branch below writes "12".
    while (magnitude >= 100) {
        const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (magnitude >= 10) {
        const auto pair = static_cast<std::size_t>(magnitude) * 2;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    const auto size = static_cast<std::size_t>(digits + sizeof digits - p);
    std::memcpy(out, p, size);
    return out + size;
}

std::string FormatCost(float cost) {
    const double value = cost;
    // NaN, the infinities and zero are settled here because the digit and exponent handling below
    // expects a finite nonzero value.
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    // Fifteen significant digits, then the decimal point placed by hand.
    char buffer[32];
    // Precision 14 gives one digit before the point and fourteen after it; 250 gives
    // "2.50000000000000e+02".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // Trailing zeros are dropped but at least one digit is kept, so "250000000000000" becomes
    // "25".
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    // from_chars for integers takes no leading '+', so that sign is skipped. "e+02" reads as 2 and
    // "e-01" as -1.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent >= 0) {
        // whole is the count of digits before the point. For 250 the exponent 2 gives 3, and "25"
        // is padded to "250"; for 1.5 the exponent 0 gives 1, and the result is "1.5".
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    } else {
        // For exponent -1 and digits "5" no zeros are added, giving "0.5". Each further step down
        // adds one zero after the point.
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

float ParseCost(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        // The sign is taken off here because from_chars rejects a leading '+'; it is applied again
        // after parsing.
        negative = *p++ == '-';
    }
    // from_chars would also take "inf" and "nan"; a cost is digits only.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) {
        return 0;
    }
    float value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    // Trailing text, a value out of range or malformed digits all give 0, the same result as a
    // text that is not a number.
    if (result.ec != std::errc() || result.ptr != end) {
        return 0;
    }
    return negative ? -value : value;
}

std::string EscapeText(std::string_view text, bool lineBreaks) {
    StringSink sink;
    WriteText(sink, text, TextForm::Raw);
    std::string escaped = sink.Text();
    // CR and LF pass unchanged through the raw escape, so the line-break rewrite after it still
    // finds every pair.
    return lineBreaks ? ReplaceAll(escaped, "\r\n", "\\n") : escaped;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // Matches never overlap. After "aa" is found in "aaa", the search resumes past that match, so
    // the last "a" is kept.
    for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos;
         start = found + from.size()) {
        out.append(text.substr(start, found - start)).append(to);
    }
    out.append(text.substr(start));
    return out;
}

void WriteText(ByteSink& sink, std::string_view text, TextForm form) {
    const std::array<ByteForm, 256>& forms = ByteForms(form != TextForm::Raw);
    const bool lineBreaks = form == TextForm::Utf8Notes;
    // Input is taken in pieces of at most 1024 bytes, so one reservation of seven bytes per input
    // byte stays bounded at 7168.
    constexpr std::size_t kPiece = 1024;
    while (!text.empty()) {
        const std::size_t size = std::min(text.size(), kPiece);
        char* out = sink.Reserve(size * sizeof(ByteForm::bytes));
        std::size_t i = 0;
        for (; i < size; ++i) {
            const char c = text[i];
            // A CR LF pair may straddle the end of the piece; it is consumed whole.
            if (lineBreaks && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                *out++ = '\\';
                *out++ = 'n';
                ++i;
                continue;
            }
            const ByteForm& byteForm = forms[static_cast<unsigned char>(c)];
            // A fixed seven-byte copy replaces a variable-length one. The bytes past size are
            // overwritten by the next form or lie beyond the committed end.
            std::memcpy(out, byteForm.bytes, sizeof byteForm.bytes);
            out += byteForm.size;
        }
        sink.Commit(out);
        // i can exceed size by one when a CR LF pair straddled the end of the piece, so the LF is
        // skipped here too.
        text.remove_prefix(i);
    }
}

} // namespace orvelle
