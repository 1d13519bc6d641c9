/*
 * Turns the typed UTF-8 text into a query. Blanks are trimmed first. A text that parses as two
 * in-range coordinates becomes a Coordinates query. Any other text is converted to Windows-1251
 * and folded, unless the conversion lost characters. The helpers read signed integers and
 * separators from a position that they advance.
 */
#include "core/search/SearchQuery.h"

#include "core/model/Cp1251.h"
#include "core/model/Zone.h"
#include "core/search/TextFold.h"

#include <algorithm>
#include <optional>

namespace orvelle {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// An optional sign and digits at pos; none when there are no digits. Too many digits for any
// coordinate give a value out of range rather than an overflow.
std::optional<int> ReadCoordinate(std::string_view text, std::size_t& pos) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // For "9999999" the value reaches 100000 at the sixth digit and stays there, since 100000
        // * 10 + 9 still fits an int.
        value = std::min(value * 10 + (text[pos] - '0'), 100000);
        ++pos;
    }
    if (pos == start) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::pair<int, int>> ParseCoordinates(std::string_view text) {
    std::size_t pos = 0;
    const std::optional<int> x = ReadCoordinate(text, pos);
    if (!x) {
        return std::nullopt;
    }
    // numberEnd shows whether blanks followed x: with no separator character, blanks alone must
    // part the two numbers.
    const std::size_t numberEnd = pos;
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && (text[pos] == ',' || text[pos] == '/' || text[pos] == ';')) {
        ++pos;
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
    } else if (pos == numberEnd) {
        return std::nullopt; // "12-40": no separator
    }
    const std::optional<int> y = ReadCoordinate(text, pos);
    // The y must end the text exactly, so "12,40x" or a third number makes the query a text.
    if (!y || pos != text.size() || !Zone::InRange(*x, *y)) {
        return std::nullopt;
    }
    return std::pair{*x, *y};
}

} // namespace

SearchQuery SearchQuery::Parse(std::string_view utf8) {
    SearchQuery query;
    const std::string_view text = Trimmed(utf8);
    if (text.empty()) {
        return query;
    }
    // Coordinates are tried first, so "12,-40" never becomes a text search, even when some name
    // holds it.
    if (const auto place = ParseCoordinates(text)) {
        query.kind = Kind::Coordinates;
        query.x = place->first;
        query.y = place->second;
        return query;
    }
    const std::string cp1251 = Utf8ToCp1251(text);
    // Each character without a Windows-1251 code became a "?" of its own.
    if (cp1251.empty() || std::count(cp1251.begin(), cp1251.end(), '?') !=
                              std::count(text.begin(), text.end(), '?')) {
        // An empty result from a non-empty text, or more "?" than the user typed, leaves the query
        // Nothing; a typed "a?" has one "?" on both sides and stays a text.
        return query;
    }
    query.kind = Kind::Text;
    // The query is folded once here, while map texts are folded byte by byte as FoldedPattern
    // compares them.
    query.folded = FoldCp1251(cp1251);
    return query;
}

} // namespace orvelle
