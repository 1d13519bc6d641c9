/*
 * Converts a location's buildings to and from BuildingValue copies, and compares lists field by
 * field. ReplaceBuildings compares first, so an unchanged location raises no events; otherwise it
 * rebuilds the list from fresh Building objects.
 */
#include "core/model/BuildingValue.h"

#include "core/model/BuildingList.h"
#include "core/model/Location.h"

#include <memory>

namespace orvelle {

namespace {

bool Same(const Building& building, const BuildingValue& value) noexcept {
    return building.Kind() == value.kind && building.TypeCode() == value.typeCode &&
           building.Name() == value.name;
}

} // namespace

std::vector<BuildingValue> BuildingValues(const BuildingList& buildings) {
    std::vector<BuildingValue> values;
    values.reserve(static_cast<std::size_t>(buildings.Count()));
    for (const Building& building : buildings) {
        values.push_back({building.Kind(), building.TypeCode(), building.Name()});
    }
    return values;
}

bool SameBuildings(const BuildingList& a, const BuildingList& b) noexcept {
    if (a.Count() != b.Count()) {
        return false;
    }
    // Order matters: the same buildings at different positions count as different.
    for (int i = 0; i < a.Count(); ++i) {
        const Building& x = a[i];
        const Building& y = b[i];
        if (x.Kind() != y.Kind() || x.TypeCode() != y.TypeCode() || x.Name() != y.Name()) {
            return false;
        }
    }
    return true;
}

bool SameBuildings(const BuildingList& list, std::span<const BuildingValue> values) noexcept {
    // A length mismatch answers without looking at any building.
    if (static_cast<std::size_t>(list.Count()) != values.size()) {
        return false;
    }
    for (int i = 0; i < list.Count(); ++i) {
        if (!Same(list[i], values[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

void ReplaceBuildings(Location& location, std::span<const BuildingValue> buildings) {
    if (SameBuildings(location.Buildings(), buildings)) {
        return;
    }
    BuildingList& list = location.MutableBuildings();
    // Clearing and then adding each building makes the list report every removal and addition
    // rather than a single change.
    list.Clear();
    for (const BuildingValue& value : buildings) {
        auto building = std::make_unique<Building>(value.kind, value.typeCode);
        // The name is set before the building joins, so only the list's addition is reported, not
        // a rename.
        building->SetName(value.name);
        list.Add(std::move(building));
    }
}

} // namespace orvelle
