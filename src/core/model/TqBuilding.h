#pragma once

#include "model/Event.h"
#include "model/TqOwnedList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A building standing on a location, and the location's owning list of them, which also keeps
// the highest kind ever added for the renderer.
namespace orvelle {

class TqBuilding {
public:
    Event<TqBuilding&> OnChange; // raised by SetName

    TqBuilding(int8_t kind, int32_t typeCode) : kind_(kind), typeCode_(typeCode) {}
    TqBuilding(const TqBuilding&) = delete;
    TqBuilding& operator=(const TqBuilding&) = delete;

    int8_t Kind() const noexcept { return kind_; }
    int32_t TypeCode() const noexcept { return typeCode_; }
    const std::string& Name() const noexcept { return name_; }

    void SetName(std::string_view text);

private:
    int8_t kind_;
    int32_t typeCode_;
    std::string name_;
};

class TqBuildingList : public TqOwnedList<TqBuilding, TqBuildingList> {
public:
    TqBuildingList() = default;
    ~TqBuildingList() { Clear(); }

    // Appends, then raises MaxKind to the building's kind: a handler of the insertion still sees
    // the old value.
    int Add(std::unique_ptr<TqBuilding> building);

    // The highest kind ever added; removals never lower it. -2 (ruins) for a fresh list.
    int8_t MaxKind() const noexcept { return maxKind_; }

private:
    int8_t maxKind_ = -2;
};

} // namespace orvelle
