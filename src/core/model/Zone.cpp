#include "model/Zone.h"

#include "model/Map.h"

#include <new>

namespace orvelle {

Zone::Zone(Map* map)
    : map_(map), paths_(std::make_unique<AutopilotPathList>()),
      portalWays_(std::make_unique<PortalWayList>()) {
    paths_->OnChange = Event<AutopilotPathList&>::Bind<&Zone::PathsChanged>(this);
    locations_ = std::allocator<Location>().allocate(LocationCount);
    Location* next = locations_;
    for (int x = MinCoord; x <= MaxCoord; ++x) {
        for (int y = MinCoord; y <= MaxCoord; ++y) {
            ::new (static_cast<void*>(next++)) Location(*this, x, y);
        }
    }
}

Zone::~Zone() {
    paths_->OnChange.Reset();
    paths_.reset();
    for (Location& location : Locations()) {
        location.OnChange.Detach();
        location.~Location();
    }
    std::allocator<Location>().deallocate(locations_, LocationCount);
    customLocationListeners_.clear();
    portalWays_.reset();
}

void Zone::SetName(std::string_view value) {
    if (name_ == value) {
        return;
    }
    name_ = value;
    OnChange(*this);
}

void Zone::SetId(int32_t value) {
    if (id_ == value) {
        return;
    }
    id_ = value;
    OnChange(*this);
}

void Zone::LocationChanged(Location& location) {
    OnLocationChange(location);
    if (map_ != nullptr) {
        map_->SetModified(true);
    }
}

void Zone::PathsChanged(AutopilotPathList& sender) {
    OnPathsChange(sender);
    if (map_ != nullptr) {
        map_->SetModified(true);
    }
}

} // namespace orvelle
