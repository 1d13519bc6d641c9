/*
 * The zone builds its whole grid in one raw allocation. Its teardown silences the path list and
 * each location before freeing them. Location and path changes are forwarded as zone events and
 * also mark the owning map modified.
 */
#include "model/TqZone.h"

#include "model/TqMap.h"

#include <new>

namespace orvelle {

TqZone::TqZone(TqMap* map)
    : map_(map), paths_(std::make_unique<TqPathList>()),
      portalWays_(std::make_unique<TqPortalWayList>()) {
    paths_->OnChange = Event<TqPathList&>::Bind<&TqZone::PathsChanged>(this);
    // Raw storage, so each location is built in place here and destroyed by hand in the
    // destructor.
    locations_ = std::allocator<TqLocation>().allocate(LocationCount);
    TqLocation* next = locations_;
    // Outer X, inner Y: the order of construction is the X-major order LocationIndex expects.
    for (int x = MinCoord; x <= MaxCoord; ++x) {
        for (int y = MinCoord; y <= MaxCoord; ++y) {
            ::new (static_cast<void*>(next++)) TqLocation(*this, x, y);
        }
    }
}

TqZone::~TqZone() {
    paths_->OnChange.Reset();
    paths_.reset();
    for (TqLocation& location : Locations()) {
        // Detached before its destructor runs, then destroyed by hand; the block is freed only
        // after the loop.
        location.OnChange.Detach();
        location.~TqLocation();
    }
    std::allocator<TqLocation>().deallocate(locations_, LocationCount);
    customLocationListeners_.clear();
    portalWays_.reset();
}

void TqZone::SetName(std::string_view value) {
    if (name_ == value) {
        return;
    }
    name_ = value;
    OnChange(*this);
}

void TqZone::SetId(int32_t value) {
    if (id_ == value) {
        return;
    }
    id_ = value;
    OnChange(*this);
}

void TqZone::LocationChanged(TqLocation& location) {
    OnLocationChange(location);
    // A zone built without a map only raises its own event.
    if (map_ != nullptr) {
        map_->SetModified(true);
    }
}

void TqZone::PathsChanged(TqPathList& sender) {
    OnPathsChange(sender);
    if (map_ != nullptr) {
        map_->SetModified(true);
    }
}

} // namespace orvelle
