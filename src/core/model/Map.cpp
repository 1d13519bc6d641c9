/*
 * Makes deep copies of a map. Each zone is first copied through Zone's CopyKey constructor or
 * AssignFrom, and only then are the portal ways rebuilt. A way's ends are found in the copy by the
 * original end's zone index and its X and Y, so a null end or one whose zone is not in the
 * original's list becomes null.
 */
#include "core/model/Map.h"

#include "core/model/Location.h"
#include "core/model/PortalWay.h"

namespace orvelle {

namespace {

// The copy's location standing where the original's stands.
Location* Counterpart(const Map& original, const Map& copy, const Location* location) {
    if (location == nullptr) {
        return nullptr;
    }
    const int zone = original.Zones().IndexOf(&location->ParentZone());
    // A negative index means the zone is not in this map's list, and the end is dropped.
    return zone < 0 ? nullptr : copy.Zones()[zone].LocationAt(location->X(), location->Y());
}

// The portal ways of the original's zones into the copy's, whose grids are copied already.
void CopyPortalWays(const Map& original, Map& copy) {
    for (int i = 0; i < original.Zones().Count(); ++i) {
        Zone& into = copy.Zones()[i];
        for (const PortalWay& way : original.Zones()[i].PortalWays()) {
            auto twin = std::make_unique<PortalWay>(into);
            twin->SetSource(Counterpart(original, copy, way.Source()));
            twin->SetTarget(Counterpart(original, copy, way.Target()));
            twin->SetSharePercent(way.SharePercent());
            twin->SetShareName(way.ShareName());
            twin->SetText(way.Text());
            twin->SetCost(way.Cost());
            into.PortalWays().Add(std::move(twin));
        }
    }
}

} // namespace

std::unique_ptr<Zone> Map::CopyZone(const Zone& source) {
    return std::make_unique<Zone>(Zone::CopyKey(), this, source);
}

std::unique_ptr<Map> Map::Copy() const {
    auto copy = std::make_unique<Map>();
    copy->creator_ = creator_;
    copy->created_ = created_;
    for (const Zone& zone : zones_) {
        copy->zones_.Add(std::make_unique<Zone>(Zone::CopyKey(), copy.get(), zone));
    }
    // This must come after every zone is added, since Counterpart looks up locations in the copy's
    // grids.
    CopyPortalWays(*this, *copy);
    return copy;
}

void Map::CopyInto(Map& target) const {
    target.creator_ = creator_;
    target.created_ = created_;
    // Surplus zones are deleted from the end, so the kept zones line up index by index with the
    // source.
    while (target.zones_.Count() > zones_.Count()) {
        target.zones_.Delete(target.zones_.Count() - 1);
    }
    for (int i = 0; i < zones_.Count(); ++i) {
        if (i < target.zones_.Count()) {
            target.zones_[i].AssignFrom(Zone::CopyKey(), zones_[i]);
        } else {
            target.zones_.Add(std::make_unique<Zone>(Zone::CopyKey(), &target, zones_[i]));
        }
    }
    CopyPortalWays(*this, target);
}

} // namespace orvelle
