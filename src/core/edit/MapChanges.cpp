/*
 * Holds a step's changes beyond one zone: changes in other zones, the zones and portal ways added,
 * the merge report, and the conflict choices. An added zone or way is owned here through held
 * while it is out of the map. Each Apply moves it into or out of the map's lists, and a raw
 * pointer finds it again. Redo adds zones, then applies zone changes, then adds ways, then updates
 * the report; undo runs in the exact reverse order.
 */
#include "core/edit/MapChanges.h"

#include "core/merge/MergeReport.h"
#include "core/model/HeapBytes.h"
#include "core/model/Map.h"
#include "core/model/PortalWay.h"
#include "core/model/Zone.h"

#include <utility>

namespace orvelle {

MapChanges::MapChanges(Map& map) noexcept : map_(map) {}

MapChanges::~MapChanges() = default;

void MapChanges::AddZoneChanges(ZoneChanges changes) {
    zones_.push_back(std::move(changes));
}

void MapChanges::AddZone(std::unique_ptr<Zone> zone) {
    Zone* added = zone.get();
    // The size is measured once at adding and kept, because HeapBytes still counts the zone while
    // the map owns it.
    const std::size_t bytes = added->HeldBytes();
    addedZones_.push_back({added, std::move(zone), bytes});
}

void MapChanges::AddWay(Zone& zone, std::unique_ptr<PortalWay> way) {
    PortalWay* added = way.get();
    addedWays_.push_back({&zone, added, std::move(way)});
}

void MapChanges::SetMergedReport(std::shared_ptr<MergeReport> report) {
    report_ = std::move(report);
    // Only a merge sets merged_, so only a merge switches the report in and out of effect.
    // AddChoice just keeps the report it is given.
    merged_ = true;
}

void MapChanges::AddChoice(std::shared_ptr<MergeReport> report, std::size_t entry,
                           MergeChoice before, MergeChoice after) {
    report_ = std::move(report);
    choices_.push_back({entry, before, after});
}

std::size_t MapChanges::FieldCount() const noexcept {
    std::size_t count = 0;
    for (const ZoneChanges& changes : zones_) {
        count += changes.Fields().size();
    }
    return count;
}

bool MapChanges::ChangesNothing() const noexcept {
    // Any added zone, added way or recorded choice counts as a change, even a choice whose before
    // equals its after.
    if (!addedZones_.empty() || !addedWays_.empty() || !choices_.empty()) {
        return false;
    }
    for (const ZoneChanges& changes : zones_) {
        if (!changes.ChangesNothing()) {
            return false;
        }
    }
    return true;
}

bool MapChanges::ChangesPaths() const noexcept {
    for (const ZoneChanges& changes : zones_) {
        for (const ZoneChanges::Record& record : changes.Records()) {
            if (PathNameOf(record) != nullptr) {
                return true;
            }
        }
    }
    return false;
}

bool MapChanges::TakesOut(const Zone* zone, EditDirection direction) const noexcept {
    // Only undoing the step that added the zone takes it out.
    if (direction != EditDirection::Undo || zone == nullptr) {
        return false;
    }
    for (const AddedZone& added : addedZones_) {
        if (added.zone == zone) {
            return true;
        }
    }
    return false;
}

void MapChanges::Apply(EditDirection direction) {
    if (direction == EditDirection::Redo) {
        for (AddedZone& added : addedZones_) {
            // Ownership passes to the map and held is left empty. Zones go in before the zone
            // changes and the ways are applied.
            map_.Zones().Add(std::move(added.held));
        }
        for (const ZoneChanges& changes : zones_) {
            changes.Apply(direction);
        }
        for (AddedWay& added : addedWays_) {
            added.zone->PortalWays().Add(std::move(added.held));
        }
        if (report_) {
            for (const Choice& choice : choices_) {
                report_->SetChoice(choice.entry, choice.after);
            }
            if (merged_) {
                report_->SetInEffect(true);
            }
        }
        return;
    }
    if (report_) {
        if (merged_) {
            report_->SetInEffect(false);
        }
        // Choices are undone newest first, so an entry chosen twice ends at its first before.
        // Example: A→B and then B→C undo to B, then to A.
        for (auto choice = choices_.rbegin(); choice != choices_.rend(); ++choice) {
            report_->SetChoice(choice->entry, choice->before);
        }
    }
    for (auto added = addedWays_.rbegin(); added != addedWays_.rend(); ++added) {
        PortalWayList& ways = added->zone->PortalWays();
        // The way is found by its pointer and taken back into held.
        added->held = ways.Take(ways.IndexOf(added->way));
    }
    for (auto changes = zones_.rbegin(); changes != zones_.rend(); ++changes) {
        changes->Apply(direction);
    }
    for (auto added = addedZones_.rbegin(); added != addedZones_.rend(); ++added) {
        added->held = map_.Zones().Take(map_.Zones().IndexOf(added->zone));
    }
}

std::size_t MapChanges::HeapBytes() const noexcept {
    // Vectors are counted by capacity, added zones by their size at adding, and ways by their
    // texts' capacity. Only a merge step counts the report, so a step that records choices alone
    // counts none of the report it shares.
    std::size_t bytes = zones_.capacity() * sizeof(ZoneChanges) +
                        addedZones_.capacity() * sizeof(AddedZone) +
                        addedWays_.capacity() * sizeof(AddedWay) +
                        choices_.capacity() * sizeof(Choice) + HeapBytesOf(subject_);
    for (const ZoneChanges& changes : zones_) {
        bytes += changes.HeapBytes();
    }
    for (const AddedZone& added : addedZones_) {
        bytes += added.bytes;
    }
    for (const AddedWay& added : addedWays_) {
        bytes +=
            sizeof(PortalWay) + added.way->Text().capacity() + added.way->ShareName().capacity();
    }
    if (merged_) {
        bytes += report_->Bytes();
    }
    return bytes;
}

} // namespace orvelle
