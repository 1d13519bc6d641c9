#include "core/model/Zone.h"

#include "core/model/HeapBytes.h"

#include <new>

namespace orvelle {

// The grid's pages are asked for in one go; constructing the locations writes their defaults.
Zone::Zone(Map* map)
    : map_(map), grid_(*this, sizeof(Location)),
      locations_(static_cast<Location*>(grid_.Locations())),
      paths_(std::make_unique<AutopilotPathList>()), pathsConnection_(ListenToPaths()),
      portalWays_(std::make_unique<PortalWayList>()) {
    for (int i = 0; i < kLocationCount; ++i) {
        ::new (static_cast<void*>(locations_ + i)) Location();
    }
}

Zone::Zone(CopyKey, Map* map, const Zone& source)
    : map_(map), grid_(*this, sizeof(Location)),
      locations_(static_cast<Location*>(grid_.Locations())), name_(source.name_),
      paths_(std::make_unique<AutopilotPathList>()), id_(source.id_),
      portalWays_(std::make_unique<PortalWayList>()) {
    try {
        CopyExtras(source);
        for (int i = 0; i < kLocationCount; ++i) {
            ::new (static_cast<void*>(locations_ + i)) Location();
            locations_[i].AssignFrom(source.locations_[i]);
        }
        CopyPaths(source);
    } catch (...) {
        DropExtras();
        throw;
    }
    pathsConnection_ = ListenToPaths();
}

void Zone::AssignFrom(CopyKey, const Zone& source) {
    name_ = source.name_;
    id_ = source.id_;
    CopyExtras(source);
    for (int i = 0; i < kLocationCount; ++i) {
        locations_[i].AssignFrom(source.locations_[i]);
    }
    // The locations now refer to no more extras than the source has.
    while (locationExtras_.size() > source.locationExtras_.size()) {
        locationExtras_.back()->buildings.onChange.Reset();
        locationExtras_.pop_back();
    }
    pathsConnection_.Disconnect();
    CopyPaths(source);
    pathsConnection_ = ListenToPaths();
    portalWays_->Clear();
}

// Each copy is filled while unbound and then bound to the location at the source's place, so the
// copy reports nothing. Extras beyond the source's are left for the caller: locations may still
// refer to them.
void Zone::CopyExtras(const Zone& source) {
    const std::size_t count = source.locationExtras_.size();
    locationExtras_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i == locationExtras_.size()) {
            locationExtras_.push_back(std::make_unique<Location::Extras>());
        }
        Location::Extras& into = *locationExtras_[i];
        into.buildings.onChange.Reset();
        Location::CopyExtras(into, *source.locationExtras_[i]);
        into.buildings.onChange =
            Event<BuildingList&>::Bind<&Location::BuildingsChanged>(&locations_[into.index]);
    }
}

void Zone::DropExtras() noexcept {
    for (const std::unique_ptr<Location::Extras>& extras : locationExtras_) {
        extras->buildings.onChange.Reset();
    }
    locationExtras_.clear();
}

Connection Zone::ListenToPaths() {
    return paths_->changed.Connect([this](AutopilotPathList& sender) { pathsChanged(sender); });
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

// Locations need no destruction; their texts and buildings go silently.
Zone::~Zone() {
    pathsConnection_.Disconnect();
    paths_.reset();
    DropExtras();
    customLocationListeners_.clear();
    portalWays_.reset();
}

std::size_t Zone::HeldBytes() const noexcept {
    std::size_t bytes = GridBytes() + locationExtras_.capacity() * sizeof(void*);
    for (const std::unique_ptr<Location::Extras>& extras : locationExtras_) {
        bytes += sizeof(Location::Extras) + HeapBytesOf(extras->name) + HeapBytesOf(extras->clan) +
                 HeapBytesOf(extras->notes);
        for (const Building& building : extras->buildings) {
            bytes += sizeof(void*) + sizeof(Building) + HeapBytesOf(building.Name());
        }
    }
    for (const AutopilotPath& path : *paths_) {
        bytes +=
            sizeof(void*) + sizeof(AutopilotPath) + HeapBytesOf(path.Name()) +
            static_cast<std::size_t>(path.Points().Count()) * (sizeof(void*) + sizeof(PathPoint));
    }
    for (const PortalWay& way : *portalWays_) {
        bytes += sizeof(void*) + sizeof(PortalWay) + HeapBytesOf(way.Text()) +
                 HeapBytesOf(way.ShareName());
    }
    return bytes;
}

void Zone::SetName(std::string_view value) {
    if (name_ == value) {
        return;
    }
    name_ = value;
    changed(*this);
}

void Zone::SetId(int32_t value) {
    if (id_ == value) {
        return;
    }
    id_ = value;
    changed(*this);
}

} // namespace orvelle
