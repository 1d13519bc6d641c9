#pragma once

#include "model/Date.h"
#include "model/Event.h"
#include "model/OwnedList.h"
#include "model/Zone.h"

#include <memory>
#include <string>
#include <string_view>

// The map document: its zones in file order, where it came from and whether it has unsaved
// changes. The map owns the zone list, the list owns the zones.
namespace orvelle {

class ZoneList : public OwnedList<Zone, ZoneList> {
public:
    ZoneList() = default;
    ~ZoneList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Insert;
};

class Map {
public:
    Map() = default;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    ZoneList& Zones() noexcept { return zones_; }
    const ZoneList& Zones() const noexcept { return zones_; }
    // From the last map file read; empty for a new map.
    const std::string& Creator() const noexcept { return creator_; }
    // As read from the file; the zero date (30.12.1899) for a new map.
    Date Created() const noexcept { return created_; }
    bool Modified() const noexcept { return modified_; }

    void SetCreator(std::string_view text) { creator_ = text; }
    void SetCreated(Date date) noexcept { created_ = date; }
    void SetModified(bool value) noexcept { modified_ = value; }

    // A deep copy sharing nothing with this map, so that another thread may write it while this
    // one goes on changing the original. A portal way whose end lies outside the map's zones
    // loses that end.
    std::unique_ptr<Map> Copy() const;
    // The same into another map, reusing the memory its zones hold (an earlier copy, or blank
    // zones made ahead on any thread), so that copying touches no memory fresh from the system.
    void CopyInto(Map& target) const;

private:
    // Declared last so that the zones go first and may still touch the flag while they go.
    std::string creator_;
    Date created_;
    bool modified_ = false;
    ZoneList zones_;
};

} // namespace orvelle
