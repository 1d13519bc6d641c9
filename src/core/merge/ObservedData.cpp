/*
 * Copies a location's fields, texts and buildings into a value that stands apart from any map, and
 * estimates what that value holds on the heap for the report's size bound.
 */
#include "core/merge/ObservedData.h"

#include "core/model/HeapBytes.h"
#include "core/model/Location.h"

namespace orvelle {

ObservedData ObservedData::Of(const Location& location) {
    return {location.Fields(), location.Name(), location.Clan(),
            BuildingValues(location.Buildings())};
}

std::size_t ObservedData::HeapBytes() const noexcept {
    std::size_t bytes =
        HeapBytesOf(name) + HeapBytesOf(clan) + buildings.capacity() * sizeof(BuildingValue);
    for (const BuildingValue& building : buildings) {
        bytes += HeapBytesOf(building.name);
    }
    return bytes;
}

} // namespace orvelle
