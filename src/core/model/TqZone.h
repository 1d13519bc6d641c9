#pragma once

#include "model/Event.h"
#include "model/TqLocation.h"
#include "model/TqPath.h"
#include "model/TqPortalWay.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// A zone of the map: a fixed grid of 361 x 361 locations, its autopilot paths and its portal
// ways, all owned. The grid is one array of locations held by value, X-major: (X, Y) sits at
// index (X + 180) * 361 + (Y + 180). Changes of its locations and paths are reported upwards and
// mark the map as modified.
namespace orvelle {

class TqMap;

class TqZone {
public:
    static constexpr int MinCoord = -180;
    static constexpr int MaxCoord = 180;
    static constexpr int Side = MaxCoord - MinCoord + 1;
    static constexpr int LocationCount = Side * Side;

    // A location of this zone changed (the location is passed).
    Event<TqLocation&> OnLocationChange;
    // Raised by SetName and SetId.
    Event<TqZone&> OnChange;
    // The path list or the points of a path changed (the path list is passed).
    Event<TqPathList&> OnPathsChange;

    // The zone is not added to the map's zone list here; the map may be none.
    explicit TqZone(TqMap* map);
    TqZone(const TqZone&) = delete;
    TqZone& operator=(const TqZone&) = delete;
    // Silent: neither its paths nor its locations report while the zone is torn down.
    ~TqZone();

    TqMap* Map() const noexcept { return map_; }
    std::span<TqLocation> Locations() const noexcept { return {locations_, LocationCount}; }
    const std::string& Name() const noexcept { return name_; }
    TqPathList& Paths() const noexcept { return *paths_; }
    int32_t Id() const noexcept { return id_; }
    TqPortalWayList& PortalWays() const noexcept { return *portalWays_; }

    static constexpr bool InRange(int x, int y) noexcept {
        return static_cast<unsigned>(x - MinCoord) < static_cast<unsigned>(Side) &&
               static_cast<unsigned>(y - MinCoord) < static_cast<unsigned>(Side);
    }
    // Index of (X, Y) in Locations(); both must be in range.
    static constexpr int LocationIndex(int x, int y) noexcept {
        return (x - MinCoord) * Side + (y - MinCoord);
    }
    // None outside -180..180.
    TqLocation* LocationAt(int x, int y) const noexcept {
        return InRange(x, y) ? &locations_[LocationIndex(x, y)] : nullptr;
    }

    void SetName(std::string_view value);
    void SetId(int32_t value);

    // Handler of every location's OnChange.
    void LocationChanged(TqLocation& location);
    // Handler of the path list's OnChange.
    void PathsChanged(TqPathList& sender);

private:
    friend class TqLocationChangeSlot;

    // The binding every location's OnChange holds while it reports to this zone.
    Event<TqLocation&> LocationChangedListener() noexcept {
        return Event<TqLocation&>::Bind<&TqZone::LocationChanged>(this);
    }

    TqMap* map_;
    TqLocation* locations_ = nullptr;
    std::string name_;
    std::unique_ptr<TqPathList> paths_;
    int32_t id_ = 0;
    std::unique_ptr<TqPortalWayList> portalWays_;
    // Listeners of locations whose OnChange was bound to something other than this zone.
    std::unordered_map<const TqLocationChangeSlot*, Event<TqLocation&>> customLocationListeners_;
};

} // namespace orvelle
