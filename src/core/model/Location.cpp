/*
 * A map location keeps its plain fields inline, while rarer texts and its buildings sit in an
 * Extras record owned by the parent zone. The location reaches that record through a 1-based
 * index, with 0 meaning none. Each setter stores only a differing value and then raises onChange.
 * LocationChangeSlot routes that event either to the zone's LocationChanged or to a custom
 * listener kept in the zone's map under the slot's address. Road type and form changes also
 * recompute the road forms of the location and its eight neighbours before the event.
 */
#include "core/model/Location.h"

#include "core/model/Date.h"
#include "core/model/RoadForm.h"
#include "core/model/Vocabulary.h"
#include "core/model/Zone.h"

namespace orvelle {

// --- LocationChangeSlot ---

void LocationChangeSlot::Detach() noexcept {
    // A custom listener lives in the zone's map under this slot, so it is erased there before the
    // slot forgets it.
    if (state_ == kCustom) {
        ParentZone().customLocationListeners_.erase(this);
    }
    state_ = kEmpty;
}

LocationChangeSlot& LocationChangeSlot::operator=(const Listener& listener) {
    Zone& zone = ParentZone();
    if (!listener) {
        Detach();
    } else if (listener == zone.LocationChangedListener()) {
        Detach();
        state_ = kToZone;
    } else {
        // Assigning over an earlier custom listener replaces its map entry.
        zone.customLocationListeners_[this] = listener;
        state_ = kCustom;
    }
    return *this;
}

// Kept small so that the setters below take in the common case, the report to the zone.
void LocationChangeSlot::operator()(Location& sender) const {
    if (state_ == kToZone) {
        ParentZone().LocationChanged(sender);
    } else if (state_ == kCustom) {
        CallCustom(sender);
    }
}

void LocationChangeSlot::CallCustom(Location& sender) const {
    // Copied first: the listener may rebind this slot while it runs.
    const Listener listener = ParentZone().customLocationListeners_.at(this);
    listener(sender);
}

LocationChangeSlot::Listener LocationChangeSlot::Get() const {
    switch (state_) {
    case kToZone:
        return ParentZone().LocationChangedListener();
    case kCustom:
        return ParentZone().customLocationListeners_.at(this);
    default:
        return {};
    }
}

// --- Location ---

// The list is filled while unbound, so that copying reports nothing.
void Location::CopyExtras(Extras& into, const Extras& source) {
    into.name = source.name;
    into.clan = source.clan;
    into.notes = source.notes;
    into.buildings.Clear();
    for (const Building& building : source.buildings) {
        auto copy = std::make_unique<Building>(building.Kind(), building.TypeCode());
        copy->SetName(building.Name());
        into.buildings.Add(std::move(copy));
    }
    into.index = source.index;
}

const Location::Extras& Location::HeldExtras() const noexcept {
    // Holds only while extras_ is not 0; slot extras_ - 1 holds this location's record.
    return *ParentZone().locationExtras_[extras_ - 1];
}

Location::Extras& Location::MutableExtras() {
    if (extras_ == 0) {
        // Appends a record and stores the new size as the index: with three records held, extras_
        // becomes 4 and reads slot 3.
        auto& held = ParentZone().locationExtras_;
        auto extras = std::make_unique<Extras>();
        extras->index = Index();
        // Binding here makes any change to the building list report as this location's change.
        extras->buildings.onChange = Event<BuildingList&>::Bind<&Location::BuildingsChanged>(this);
        held.push_back(std::move(extras));
        extras_ = static_cast<uint32_t>(held.size());
    }
    return *ParentZone().locationExtras_[extras_ - 1];
}

BuildingList& Location::MutableBuildings() {
    return MutableExtras().buildings;
}

void Location::BuildingsChanged(BuildingList&) {
    onChange(*this);
}

bool Location::StoreFlag(uint8_t flag, bool value) {
    if (Flag(flag) == value) {
        return false;
    }
    // Sets or clears just the given bit: flags_ 0b0101 with flag 0b0010 set becomes 0b0111.
    flags_ = static_cast<uint8_t>(value ? flags_ | flag : flags_ & ~flag);
    return true;
}

void Location::StoreText(std::string Extras::*field, std::string_view value) {
    // Without extras the current text reads as NoText, so assigning an equal value creates no
    // record.
    const std::string& current = extras_ != 0 ? HeldExtras().*field : NoText();
    if (current == value) {
        return;
    }
    MutableExtras().*field = value;
    onChange(*this);
}

namespace {

template <typename T> bool Store(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

void Location::Set(LocationFlag flag, bool value) {
    if (StoreFlag(RowOf(flag).bit, value)) {
        onChange(*this);
    }
}

void Location::SetRadiation(int16_t value) {
    if (Store(radiation_, value)) {
        onChange(*this);
    }
}

void Location::SetMonsters(uint16_t value) {
    if (Store(monsters_, value)) {
        onChange(*this);
    }
}

void Location::SetMonsterLevel(int16_t value) {
    if (Store(monsterLevel_, value)) {
        onChange(*this);
    }
}

void Location::SetNotes(std::string_view value) {
    StoreText(&Extras::notes, value);
}

void Location::SetGround(uint8_t value) {
    if (Store(ground_, value)) {
        onChange(*this);
    }
}

void Location::SetRoadType(uint8_t value) {
    if (Store(roadType_, value)) {
        // The road type feeds the road form of this location and of its neighbours, so all of them
        // are recomputed before the event.
        UpdateRoadForm(kWithNeighbours);
        onChange(*this);
    }
}

void Location::SetRoadForm(uint8_t value) {
    // With the automatic road form on, the form is derived, and an explicit value is ignored.
    if (AutoRoadForm()) {
        return;
    }
    if (Store(roadForm_, value)) {
        UpdateRoadForm(kWithNeighbours);
        onChange(*this);
    }
}

void Location::SetAutoRoadForm(bool value) {
    if (StoreFlag(kAutoRoadForm, value)) {
        UpdateRoadForm(kWithNeighbours);
        onChange(*this);
    }
}

void Location::SetSign(uint8_t value) {
    if (Store(sign_, value)) {
        onChange(*this);
    }
}

void Location::SetName(std::string_view value) {
    StoreText(&Extras::name, value);
}

void Location::SetClan(std::string_view value) {
    StoreText(&Extras::clan, value);
}

void Location::SetUpdated(int32_t value) {
    if (Store(updated_, value)) {
        onChange(*this);
    }
}

void Location::UpdateOwnRoadForm() noexcept {
    const Zone& zone = ParentZone();
    const int x = X();
    const int y = Y();
    roadForm_ = RecomputedRoadForm(Fields(), [&](int dx, int dy) -> std::optional<LocationFields> {
        // A neighbour outside the zone gives nullopt to RecomputedRoadForm.
        if (const Location* n = zone.LocationAt(x + dx, y + dy)) {
            return n->Fields();
        }
        return std::nullopt;
    });
}

void Location::UpdateRoadForm(bool withNeighbours) {
    UpdateOwnRoadForm();
    if (!withNeighbours) {
        return;
    }
    Zone& zone = ParentZone();
    const int x = X();
    const int y = Y();
    // Each neighbour recomputes only its own form, so the change spreads no further.
    for (int i = 0; i < 8; ++i) {
        if (Location* n = zone.LocationAt(x + kFollowDx[i], y + kFollowDy[i])) {
            n->UpdateOwnRoadForm();
        }
    }
}

// Writes every plain field directly, without recomputing road forms or raising onChange.
void Location::StorePlain(const LocationFields& fields) noexcept {
    updated_ = fields.updated;
    radiation_ = fields.radiation;
    monsterLevel_ = fields.monsterLevel;
    monsters_ = fields.monsters;
    ground_ = fields.ground;
    roadType_ = fields.roadType;
    roadForm_ = fields.roadForm;
    sign_ = fields.sign;
    flags_ = fields.flags;
}

void Location::RestoreFields(const LocationFields& fields) {
    // All fields are compared at once, so a restore raises at most one event.
    if (Fields() == fields) {
        return;
    }
    StorePlain(fields);
    onChange(*this);
}

int Location::TravelTime() const noexcept {
    // 180 seconds by default, 120 on a path and 60 on a highway; a dome divides by three, so a
    // highway in a dome takes 20.
    int seconds = 180;
    if (roadType_ == kRoadTypePath) {
        seconds = 120;
    } else if (roadType_ == kRoadTypeHighway) {
        seconds = 60;
    }
    return Has(LocationFlag::Dome) ? seconds / 3 : seconds;
}

int Location::DaysSinceUpdate() const {
    return DaysSinceUpdate(LocalWallClockSeconds());
}

int Location::DaysSinceUpdate(int64_t now) const noexcept {
    // An updated_ of -1 means the location was never updated, and it is passed on as -1.
    if (updated_ == -1) {
        return -1;
    }
    const int64_t seconds = now - updated_;
    // Gives the absolute difference in whole days: 3 days and 5 hours on either side of now gives
    // 3.
    return static_cast<int>((seconds < 0 ? -seconds : seconds) / 86400);
}

bool Location::HasPortal() const noexcept {
    for (const Building& building : Buildings()) {
        if (building.Kind() == BuildingKind::kPortal) {
            return true;
        }
    }
    return false;
}

} // namespace orvelle
