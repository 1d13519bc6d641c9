/*
 * Appends a building, then raises the highest-kind mark when the building's kind exceeds it.
 */
#include "core/model/BuildingList.h"

#include <utility>

namespace orvelle {

int BuildingList::Add(std::unique_ptr<Building> building) {
    // A null building leaves the mark as it is.
    const int8_t kind = building ? building->Kind() : maxKind_;
    const int index = OwnedList::Add(std::move(building));
    if (kind > maxKind_) {
        maxKind_ = kind;
    }
    return index;
}

} // namespace orvelle
