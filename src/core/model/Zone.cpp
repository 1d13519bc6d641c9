#include "model/Zone.h"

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

Zone::Zone(CopyKey, Map* map, const Zone& source)
    : map_(map), name_(source.name_), paths_(std::make_unique<AutopilotPathList>()),
      id_(source.id_), portalWays_(std::make_unique<PortalWayList>()) {
    locations_ = std::allocator<Location>().allocate(kLocationCount);
    int built = 0;
    try {
        for (; built < kLocationCount; ++built) {
            ::new (static_cast<void*>(locations_ + built))
                Location(*this, source.locations_[built]);
        }
        CopyPaths(source);
    } catch (...) {
        while (built > 0) {
            Location& location = locations_[--built];
            location.onChange.Detach();
            location.~Location();
        }
        std::allocator<Location>().deallocate(locations_, kLocationCount);
        throw;
    }
    paths_->onChange = Event<AutopilotPathList&>::Bind<&Zone::PathsChanged>(this);
}

void Zone::AssignFrom(CopyKey, const Zone& source) {
    name_ = source.name_;
    id_ = source.id_;
    for (int i = 0; i < kLocationCount; ++i) {
        locations_[i].AssignFrom(source.locations_[i]);
    }
    paths_->onChange.Reset();
    CopyPaths(source);
    paths_->onChange = Event<AutopilotPathList&>::Bind<&Zone::PathsChanged>(this);
    portalWays_->Clear();
}

void Zone::CopyPaths(const Zone& source) {
    paths_->Clear();
    // The points go in before the path joins the list, so the copy reports nothing.
    for (const AutopilotPath& path : source.Paths()) {
        auto copy = std::make_unique<AutopilotPath>(path.Name());
        for (const PathPoint& point : path.Points()) {
            const Location& location = point.Place();
            copy->Points().Add(
                std::make_unique<PathPoint>(locations_[LocationIndex(location.X(), location.Y())]));
        }
        paths_->Add(std::move(copy));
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
}

void Zone::PathsChanged(AutopilotPathList& sender) {
    onPathsChange(sender);
}

} // namespace orvelle
