#pragma once

#include "core/search/SearchQuery.h"
#include "core/search/SearchResults.h"

#include <cstddef>

// Finding a query's locations in a map, fast enough to run at every key the user types.
namespace orvelle {

class Map;
class Zone;

// The most hits a search keeps; a query of one common letter finds tens of thousands.
inline constexpr std::size_t kSearchHitLimit = 1000;

// A Text query is compared with every location's name, clan and notes and the names and kind
// names of its buildings, across all zones, each field giving one hit per location (the first
// building that matches). A Coordinates query gives the location of the current zone, and
// nothing when there is no current zone or the map does not hold it. Reads only; the hits are
// valid for the map as it is now.
SearchResults FindInMap(const Map& map, const SearchQuery& query, const Zone* currentZone,
                        std::size_t limit = kSearchHitLimit);

} // namespace orvelle
