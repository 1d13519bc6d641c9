#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A building as a value (kind, type code, name), apart from any location: what undo keeps of a
// location's buildings, and what a merge takes from another map.
namespace orvelle {

class BuildingList;
class Location;

struct BuildingValue {
    int8_t kind = 0;
    int32_t typeCode = 0;
    std::string name;

    bool operator==(const BuildingValue&) const = default;
};

std::vector<BuildingValue> BuildingValues(const BuildingList& buildings);
// Whether the lists hold the same buildings in the same order.
bool SameBuildings(const BuildingList& a, const BuildingList& b) noexcept;
bool SameBuildings(const BuildingList& list, std::span<const BuildingValue> values) noexcept;
// Makes the location's buildings the given ones; the list reports each removal and addition.
void ReplaceBuildings(Location& location, std::span<const BuildingValue> buildings);

} // namespace orvelle
