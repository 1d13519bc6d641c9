#pragma once

#include "core/model/Building.h"
#include "core/model/Event.h"
#include "core/model/OwnedList.h"

#include <cstdint>
#include <memory>

// The buildings of a location; the list owns them and keeps the highest kind ever added for the
// renderer. Its change is a single slot, bound by its location: there may be one list for every
// location of a zone.
namespace orvelle {

class BuildingList : public OwnedList<Building, BuildingList> {
public:
    // A building was added or removed.
    Event<BuildingList&> onChange;

    BuildingList() = default;
    ~BuildingList() { Clear(); }

    // Appends, then raises MaxKind to the building's kind: a handler of the insertion still sees
    // the old value.
    int Add(std::unique_ptr<Building> building);

    // The highest kind ever added; removals never lower it. -2 (ruins) for a fresh list.
    int8_t MaxKind() const noexcept { return maxKind_; }

private:
    friend OwnedList;
    void ListChanged() { onChange(*this); }

    int8_t maxKind_ = -2;
};

} // namespace orvelle
