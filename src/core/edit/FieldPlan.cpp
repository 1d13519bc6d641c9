/*
 * Plans fields for locations without touching the zone. Each entry holds the fields a location had
 * when first planned and the fields it is to get. Entries are found by a linear search up to 16
 * entries, and through the grid index slots_ after that. Set also notes whether the road moved.
 * Changes then recomputes the automatic forms around such entries, planning neighbours as needed,
 * and returns the entries that differ.
 */
#include "core/edit/FieldPlan.h"

#include "core/model/Location.h"
#include "core/model/RoadForm.h"
#include "core/model/Zone.h"

#include <optional>

namespace orvelle {

namespace {

// Up to this many planned locations a search is cheaper than an index over the whole grid.
constexpr std::size_t kSearchedEntries = 16;

} // namespace

const FieldPlan::Entry* FieldPlan::Find(uint32_t index) const {
    if (!slots_.empty()) {
        // A slot of 0 means the location is unplanned, since slots hold entry number + 1. The
        // index must lie inside the grid.
        const uint32_t slot = slots_[index];
        return slot != 0 ? &entries_[slot - 1] : nullptr;
    }
    for (const Entry& entry : entries_) {
        if (entry.change.index == index) {
            return &entry;
        }
    }
    return nullptr;
}

FieldPlan::Entry* FieldPlan::Find(uint32_t index) {
    return const_cast<Entry*>(static_cast<const FieldPlan&>(*this).Find(index));
}

FieldPlan::Entry& FieldPlan::Plan(uint32_t index) {
    if (Entry* entry = Find(index)) {
        return *entry;
    }
    // A new entry starts with before equal to after, so a location planned but left unchanged is
    // dropped by Changes.
    const LocationFields current = zone_.Locations()[index].Fields();
    entries_.push_back({{index, current, current}, false});
    if (!slots_.empty()) {
        slots_[index] = static_cast<uint32_t>(entries_.size());
    } else if (entries_.size() > kSearchedEntries) {
        slots_.assign(Zone::kLocationCount, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            slots_[entries_[i].change.index] = static_cast<uint32_t>(i + 1);
        }
    }
    return entries_.back();
}

LocationFields FieldPlan::At(uint32_t index) const {
    const Entry* entry = Find(index);
    return entry != nullptr ? entry->change.after : zone_.Locations()[index].Fields();
}

void FieldPlan::Set(uint32_t index, const LocationFields& fields) {
    Entry& entry = Plan(index);
    entry.change.after = fields;
    entry.roadChanged = RoadChanged(entry.change.before, fields);
}

std::vector<ZoneChanges::FieldChange> FieldPlan::Changes() {
    // An automatic form depends on the neighbours' roads alone, never on their automatic forms,
    // so the order in which the forms are worked out does not matter.
    const auto recompute = [this](uint32_t index) {
        // Fields are read through At, so planned roads of both the location and its neighbours
        // count. A neighbour off the grid is passed as none.
        const Location& location = zone_.Locations()[index];
        const int x = location.X();
        const int y = location.Y();
        const LocationFields own = At(index);
        const uint8_t form =
            RecomputedRoadForm(own, [&](int dx, int dy) -> std::optional<LocationFields> {
                if (!Zone::InRange(x + dx, y + dy)) {
                    return std::nullopt;
                }
                return At(static_cast<uint32_t>(Zone::LocationIndex(x + dx, y + dy)));
            });
        // A location is planned only when its form really moves, so untouched neighbours stay out
        // of the plan.
        if (form != own.roadForm) {
            Plan(index).change.after.roadForm = form;
        }
    };
    // The count is taken first, so neighbours planned during the loop are not walked; their
    // roadChanged stays false anyway. Entries are reached by index because Plan may grow entries_
    // and move them.
    const std::size_t planned = entries_.size();
    for (std::size_t i = 0; i < planned; ++i) {
        if (!entries_[i].roadChanged) {
            continue;
        }
        const uint32_t index = entries_[i].change.index;
        recompute(index);
        const Location& location = zone_.Locations()[index];
        // Each of the eight offsets in kFollowDx/kFollowDy gives a neighbour whose form may depend
        // on this road.
        for (int d = 0; d < 8; ++d) {
            const int x = location.X() + kFollowDx[d];
            const int y = location.Y() + kFollowDy[d];
            if (Zone::InRange(x, y)) {
                recompute(static_cast<uint32_t>(Zone::LocationIndex(x, y)));
            }
        }
    }
    // Only entries whose fields differ are returned, in planned order.
    std::vector<ZoneChanges::FieldChange> changes;
    changes.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        if (!(entry.change.after == entry.change.before)) {
            changes.push_back(entry.change);
        }
    }
    return changes;
}

} // namespace orvelle
