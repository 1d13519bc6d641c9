#pragma once

#include "core/model/Date.h"
#include "core/model/Event.h"
#include "core/model/ZoneList.h"

#include <memory>
#include <string>
#include <string_view>

// The map: its zones in file order and where it came from. The map owns the zone list, the list
// owns the zones. Whether it has unsaved changes is the edit layer's to say.
namespace orvelle {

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

    void SetCreator(std::string_view text) { creator_ = text; }
    void SetCreated(Date date) noexcept { created_ = date; }

    // A copy of a zone of another map (its name, id, grid and paths, not its portal ways), made
    // for this map but not added to it.
    std::unique_ptr<Zone> CopyZone(const Zone& source);

    // A deep copy sharing nothing with this map, so that another thread may write it while this
    // one goes on changing the original. A portal way whose end lies outside the map's zones
    // loses that end.
    std::unique_ptr<Map> Copy() const;
    // The same into another map, reusing the memory its zones hold (an earlier copy, or blank
    // zones made ahead on any thread), so that copying touches no memory fresh from the system.
    void CopyInto(Map& target) const;

private:
    std::string creator_;
    Date created_;
    ZoneList zones_;
};

} // namespace orvelle
