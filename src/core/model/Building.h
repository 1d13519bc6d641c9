#pragma once

#include "model/Event.h"
#include "model/OwnedList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A building standing on a location, and the location's owning list of them, which also keeps
// the highest kind ever added for the renderer.
namespace orvelle {

class Building {
public:
    Event<Building&> onChange; // raised by SetName

    Building(int8_t kind, int32_t typeCode) : kind_(kind), typeCode_(typeCode) {}
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    int8_t Kind() const noexcept { return kind_; }
    int32_t TypeCode() const noexcept { return typeCode_; }
    const std::string& Name() const noexcept { return name_; }

    void SetName(std::string_view text);

private:
    int8_t kind_;
    int32_t typeCode_;
    std::string name_;
};

class BuildingList : public OwnedList<Building, BuildingList> {
public:
    BuildingList() = default;
    ~BuildingList() { Clear(); }

    // Appends, then raises MaxKind to the building's kind: a handler of the insertion still sees
    // the old value.
    int Add(std::unique_ptr<Building> building);

    // The highest kind ever added; removals never lower it. -2 (ruins) for a fresh list.
    int8_t MaxKind() const noexcept { return maxKind_; }

private:
    int8_t maxKind_ = -2;
};

} // namespace orvelle
