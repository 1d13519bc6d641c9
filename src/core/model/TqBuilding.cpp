/*
 * Renaming a building, and appending to a building list while keeping its highest kind.
 */
#include "model/TqBuilding.h"

namespace orvelle {

void TqBuilding::SetName(std::string_view text) {
    if (text == name_) {
        return;
    }
    name_ = text;
    OnChange(*this);
}

int TqBuildingList::Add(std::unique_ptr<TqBuilding> building) {
    // Read before the move; a missing building reads as the current maximum and so cannot raise
    // it.
    const int8_t kind = building ? building->Kind() : maxKind_;
    const int index = TqOwnedList::Add(std::move(building));
    if (kind > maxKind_) {
        maxKind_ = kind;
    }
    return index;
}

} // namespace orvelle
