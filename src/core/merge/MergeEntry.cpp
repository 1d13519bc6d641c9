/*
 * Builds the entry's UTF-8 line from its Windows-1251 zone and location names, adding coordinates
 * only when it has a location.
 */
#include "core/merge/MergeEntry.h"

#include "core/model/Cp1251.h"

namespace orvelle {

std::string MergeEntry::Text() const {
    std::string text = Cp1251ToUtf8(zoneName);
    if (hasLocation) {
        // For x 12 and y -3 this appends " [12/-3]".
        text += " [" + std::to_string(x) + "/" + std::to_string(y) + "]";
        if (!locationName.empty()) {
            text += " " + Cp1251ToUtf8(locationName);
        }
    }
    return text + " — " + what;
}

} // namespace orvelle
