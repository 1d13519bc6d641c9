/*
 * Builds the text of one find-panel line from a hit: the zone label and the coordinates, then the
 * location's name when it has one, then, for a hit on a field other than Name or Coordinates, that
 * field's label and the excerpt.
 */
#include "core/search/SearchHit.h"

namespace orvelle {
namespace {

const char* FieldLabel(SearchField field) {
    switch (field) {
    case SearchField::Clan:
        return "клан";
    case SearchField::Notes:
        return "примечания";
    case SearchField::BuildingName:
        return "здание";
    case SearchField::BuildingKind:
        return "тип здания";
    case SearchField::Coordinates:
    case SearchField::Name:
        break;
    }
    return nullptr;
}

} // namespace

std::string SearchHitLine(const SearchHit& hit) {
    std::string line =
        hit.zoneLabel + " [" + std::to_string(hit.x) + "/" + std::to_string(hit.y) + "]";
    if (!hit.locationName.empty()) {
        line += ' ';
        line += hit.locationName;
    }
    // FieldLabel gives null for Name and Coordinates, so their lines end after the name.
    if (const char* label = FieldLabel(hit.field)) {
        line += " — ";
        line += label;
        line += ": ";
        line += hit.excerpt;
    }
    return line;
}

} // namespace orvelle
