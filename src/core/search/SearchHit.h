#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One line of the find panel: a location of the map and what of it matched the query. The texts
// are UTF-8 copies, so the line can be shown after the map changed; the zone and the place find
// the location again only while the map's zone list is the one searched.
namespace orvelle {

class Zone;

// In the order a location's hits are listed.
enum class SearchField : uint8_t {
    Coordinates,  // the location typed as "X,Y"
    Name,         // the location's name
    Clan,         // the clan owning it
    Notes,        // its notes
    BuildingName, // the name of a building on it
    BuildingKind, // the kind of a building on it, by its display name ("Шахта")
};

struct SearchHit {
    // Position of the zone in the map's zone list, and the zone itself to tell whether the list
    // still holds it there.
    int zoneIndex = -1;
    const Zone* zone = nullptr;
    int16_t x = 0;
    int16_t y = 0;
    SearchField field = SearchField::Coordinates;
    // The zone's name, or "Зона N" (N = zoneIndex + 1) for a zone without one.
    std::string zoneLabel;
    // The location's name; may be empty.
    std::string locationName;
    // The matched text on one line: line breaks and tabs become blanks, and a long text is cut to
    // a window around the match, "…" marking each cut; a match longer than the window shows its
    // start. The names above are cut after as many bytes. Empty for Coordinates.
    std::string excerpt;
    // The match within the excerpt, in bytes.
    std::size_t matchOffset = 0;
    std::size_t matchLength = 0;

    bool operator==(const SearchHit&) const = default;
};

// The Russian text of the hit's line:
//   "<zone> [X/Y] <name>" for Coordinates and Name,
//   "<zone> [X/Y] <name> — клан: <excerpt>" for Clan, and likewise "примечания" for Notes,
//   "здание" for BuildingName and "тип здания" for BuildingKind;
// a location without a name leaves its name and the blank before it out
// ("Долина рек [12/-40] — примечания: …брод у мельницы…").
std::string SearchHitLine(const SearchHit& hit);

} // namespace orvelle
