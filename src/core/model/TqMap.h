#pragma once

#include "model/Event.h"
#include "model/TqDate.h"
#include "model/TqOwnedList.h"
#include "model/TqZone.h"

#include <memory>
#include <string>
#include <string_view>

// The map document: its zones in file order, where it came from and whether it has unsaved
// changes. The map owns the zone list, the list owns the zones.
namespace orvelle {

class TqZoneList : public TqOwnedList<TqZone, TqZoneList> {
public:
    TqZoneList() = default;
    ~TqZoneList() { Clear(); }

    using TqOwnedList::Add;
    using TqOwnedList::Insert;
};

class TqMap {
public:
    TqMap() = default;
    TqMap(const TqMap&) = delete;
    TqMap& operator=(const TqMap&) = delete;

    TqZoneList& Zones() noexcept { return zones_; }
    const TqZoneList& Zones() const noexcept { return zones_; }
    // From the last map file read; empty for a new map.
    const std::string& Creator() const noexcept { return creator_; }
    // As read from the file; the zero date (30.12.1899) for a new map.
    TqDate Created() const noexcept { return created_; }
    bool Modified() const noexcept { return modified_; }

    void SetCreator(std::string_view text) { creator_ = text; }
    void SetCreated(TqDate date) noexcept { created_ = date; }
    void SetModified(bool value) noexcept { modified_ = value; }

private:
    // Declared last so that the zones go first and may still touch the flag while they go.
    std::string creator_;
    TqDate created_;
    bool modified_ = false;
    TqZoneList zones_;
};

} // namespace orvelle
