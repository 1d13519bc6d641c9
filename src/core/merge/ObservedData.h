#pragma once

#include "core/model/BuildingValue.h"
#include "core/model/LocationFields.h"

#include <cstddef>
#include <string>
#include <vector>

// What a location showed of the world when it was last seen, as a value apart from any map: its
// plain fields (of which the sign and the export mark are the user's own, not observed), name,
// clan and buildings. A merge report keeps their side of each conflict in one, so that the user
// can still take it once their map is gone.
namespace orvelle {

class Location;

struct ObservedData {
    LocationFields fields;
    std::string name;
    std::string clan;
    std::vector<BuildingValue> buildings;

    static ObservedData Of(const Location& location);
    // What the texts and buildings hold on the heap.
    std::size_t HeapBytes() const noexcept;
};

} // namespace orvelle
