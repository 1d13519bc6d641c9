#pragma once

#include <string>
#include <string_view>

// What the user asked the find panel for, parsed from the UTF-8 text typed: nothing, a text to
// find in the location texts of every zone, or the coordinates of a location of the current zone.
namespace orvelle {

struct SearchQuery {
    enum class Kind {
        Nothing,     // blank, or a text no map text can hold: finds nothing
        Text,        // find `folded` in names, clans, notes and buildings
        Coordinates, // the location (x, y) of the current zone
    };

    Kind kind = Kind::Nothing;
    // Text: the query in Windows-1251, trimmed of blanks and folded (TextFold.h).
    std::string folded;
    // Coordinates: both within -180..180.
    int x = 0;
    int y = 0;

    // Two integers with optional signs, separated by a comma, a slash, a semicolon or blanks,
    // blanks allowed around each ("12,-40", " +12 / -40 ", "12 -40"), make coordinates when both
    // are in range; anything else, out of range pairs included, is a text. A text that is not
    // UTF-8, or holds a character Windows-1251 has no code for, is Nothing.
    static SearchQuery Parse(std::string_view utf8);

    bool operator==(const SearchQuery&) const = default;
};

} // namespace orvelle
