#include "model/Zone.h"

#include "model/Map.h"

#include <new>

namespace orvelle {

Zone::Zone(Map* map)
    : map_(map), paths_(std::make_unique<AutopilotPathList>()),
      portalWays_(std::make_unique<PortalWayList>()) {
    paths_->onChange = Event<AutopilotPathList&>::Bind<&Zone::PathsChanged>(this);
    locations_ = std::allocator<Location>().allocate(kLocationCount);
    Location* next = locations_;
    for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        for (int y = kMinCoord; y <= kMaxCoord; ++y) {
            ::new (static_cast<void*>(next++)) Location(*this, x, y);
        }
    }
}

Zone::~Zone() {
    paths_->onChange.Reset();
    paths_.reset();
    for (Location& location : Locations()) {
        location.onChange.Detach();
        location.~Location();
    }
    std::allocator<Location>().deallocate(locations_, kLocationCount);
    customLocationListeners_.clear();
    portalWays_.reset();
}

void Zone::SetName(std::string_view value) {
    if (name_ == value) {
        return;
    }
    name_ = value;
    onChange(*this);
}

void Zone::SetId(int32_t value) {
    if (id_ == value) {
        return;
    }
    id_ = value;
    onChange(*this);
}

void Zone::LocationChanged(Location& location) {
    onLocationChange(location);
    if (map_ != nullptr) {
        map_->SetModified(true);
    }
}

void Zone::PathsChanged(AutopilotPathList& sender) {
    onPathsChange(sender);
    if (map_ != nullptr) {
        map_->SetModified(true);
    }
}

} // namespace orvelle
