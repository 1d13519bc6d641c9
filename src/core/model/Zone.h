#pragma once

#include "core/model/AutopilotPathList.h"
#include "core/model/Event.h"
#include "core/model/Location.h"
#include "core/model/LocationGrid.h"
#include "core/model/Notifier.h"
#include "core/model/PortalWayList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A zone of the map: a fixed grid of 361 x 361 locations, its autopilot paths and its portal
// ways, all owned. The grid is one array of locations held by value, X-major: (X, Y) sits at
// index (X + 180) * 361 + (Y + 180); the zone also keeps the texts and buildings of its
// locations. Changes of its locations and paths are reported upwards; whether they leave the map
// modified is for the edit layer to say.
namespace orvelle {

class Map;

class Zone {
public:
    static constexpr int kMinCoord = LocationGrid::kMinCoord;
    static constexpr int kMaxCoord = LocationGrid::kMaxCoord;
    static constexpr int kSide = LocationGrid::kSide;
    static constexpr int kLocationCount = LocationGrid::kCount;

    // A location of this zone changed (the location is passed).
    Notifier<Location&> locationChanged;
    // Raised by SetName and SetId.
    Notifier<Zone&> changed;
    // The path list or the points of a path changed (the path list is passed).
    Notifier<AutopilotPathList&> pathsChanged;

    // The zone is not added to the map's zone list here; the map may be none.
    explicit Zone(Map* map);
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
    // Silent: neither its paths nor its locations report while the zone is torn down.
    ~Zone();

    Map* ParentMap() const noexcept { return map_; }
    std::span<Location> Locations() const noexcept { return {locations_, kLocationCount}; }
    // The memory the grid takes from the system, the locations' texts and buildings not counted.
    std::size_t GridBytes() const noexcept { return grid_.Bytes(); }
    // About all the memory the zone holds: the grid, the texts and buildings of its locations, its
    // paths and portal ways.
    std::size_t HeldBytes() const noexcept;
    const std::string& Name() const noexcept { return name_; }
    AutopilotPathList& Paths() const noexcept { return *paths_; }
    int32_t Id() const noexcept { return id_; }
    PortalWayList& PortalWays() const noexcept { return *portalWays_; }

    static constexpr bool InRange(int x, int y) noexcept {
        return static_cast<unsigned>(x - kMinCoord) < static_cast<unsigned>(kSide) &&
               static_cast<unsigned>(y - kMinCoord) < static_cast<unsigned>(kSide);
    }
    // Index of (X, Y) in Locations(); both must be in range.
    static constexpr int LocationIndex(int x, int y) noexcept {
        return (x - kMinCoord) * kSide + (y - kMinCoord);
    }
    // None outside -180..180.
    Location* LocationAt(int x, int y) const noexcept {
        return InRange(x, y) ? &locations_[LocationIndex(x, y)] : nullptr;
    }

    void SetName(std::string_view value);
    void SetId(int32_t value);

    // Handler of every location's onChange. Inline: reading a map calls it for nearly every
    // location, mostly with nobody listening.
    void LocationChanged(Location& location) { locationChanged(location); }

    // Only the map copies zones: it copies the portal ways, whose targets may lie in other zones.
    class CopyKey {
        friend class Map;
        CopyKey() = default;
    };
    // A copy of the source's name, id, grid and paths for the map, without the portal ways.
    // Raises nothing.
    Zone(CopyKey, Map* map, const Zone& source);
    // Takes over the same from the source, reusing this zone's memory, and drops its portal ways.
    // Raises nothing.
    void AssignFrom(CopyKey, const Zone& source);

private:
    friend class Location;
    friend class LocationChangeSlot;

    // The binding every location's onChange holds while it reports to this zone.
    Event<Location&> LocationChangedListener() noexcept {
        return Event<Location&>::Bind<&Zone::LocationChanged>(this);
    }

    // Forwards the path list's changes as pathsChanged.
    Connection ListenToPaths();
    // Replaces the paths by copies of the source's, on this zone's grid.
    void CopyPaths(const Zone& source);
    // Replaces the locations' texts and buildings by copies of the source's, in the same order.
    void CopyExtras(const Zone& source);
    // Frees the texts and buildings without a report.
    void DropExtras() noexcept;

    Map* map_;
    LocationGrid grid_;
    Location* locations_;
    // The texts and buildings of the locations that were given any, in the order they got them.
    std::vector<std::unique_ptr<Location::Extras>> locationExtras_;
    std::string name_;
    std::unique_ptr<AutopilotPathList> paths_;
    // Empty while the paths are copied or torn down, which is not a change to report.
    Connection pathsConnection_;
    int32_t id_ = 0;
    std::unique_ptr<PortalWayList> portalWays_;
    // Listeners of locations whose onChange was bound to something other than this zone.
    std::unordered_map<const LocationChangeSlot*, Event<Location&>> customLocationListeners_;
};

} // namespace orvelle
