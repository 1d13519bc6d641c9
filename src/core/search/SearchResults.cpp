/*
 * Words the panel's status line from the total count of a search, adding how many hits are shown
 * when the limit cut them.
 */
#include "core/search/SearchResults.h"

namespace orvelle {

std::string SearchResultsSummary(const SearchResults& results) {
    if (results.found == 0) {
        return "Ничего не найдено";
    }
    std::string text = "Найдено: " + std::to_string(results.found);
    if (results.Truncated()) {
        text += ", показаны первые " + std::to_string(results.hits.size());
    }
    return text;
}

} // namespace orvelle
