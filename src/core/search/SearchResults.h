#pragma once

#include "core/search/SearchHit.h"

#include <cstddef>
#include <string>
#include <vector>

// What one search found: the hits kept, in map order, and how many there were in all.
namespace orvelle {

struct SearchResults {
    // Zone order, then the zone's grid order (X-major), then SearchField order; at most the
    // limit the search was given.
    std::vector<SearchHit> hits;
    // Every hit, also those past the limit.
    std::size_t found = 0;

    bool Truncated() const noexcept { return found > hits.size(); }
};

// The panel's status text: "Ничего не найдено", "Найдено: 12", or
// "Найдено: 4210, показаны первые 1000".
std::string SearchResultsSummary(const SearchResults& results);

} // namespace orvelle
