#pragma once

#include "core/model/BuildingList.h"
#include "core/model/Event.h"
#include "core/model/LocationFields.h"
#include "core/model/LocationGrid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// One location of a zone's grid: terrain, road, monsters, flags, texts, update time and the
// buildings standing on it. Locations live by value in their zone's grid and are created and freed
// by the zone only. A location's coordinates and zone follow from its address in the grid, and its
// texts and building list, which most locations never get, are kept by the zone once one of them
// is first set, so a location costs 20 bytes.
namespace orvelle {

class Zone;
class Location;

// The type of Location::onChange. It behaves as an Event<Location&> slot (assign a listener, an
// empty slot or nullptr; fire; test) but takes one byte: the zone's own handler, which every
// location is bound to while the zone lives, is implied, and any other listener is kept by the
// zone on the side.
class LocationChangeSlot {
public:
    using Listener = Event<Location&>;

    LocationChangeSlot(const LocationChangeSlot&) = delete;
    LocationChangeSlot& operator=(const LocationChangeSlot&) = delete;

    LocationChangeSlot& operator=(const Listener& listener);
    void operator()(Location& sender) const;
    explicit operator bool() const noexcept { return state_ != kEmpty; }
    // The listener currently bound, as a plain slot value.
    Listener Get() const;

private:
    friend class Location;
    friend class Zone;

    enum State : uint8_t { kToZone, kEmpty, kCustom };

    LocationChangeSlot() noexcept = default;
    Zone& ParentZone() const noexcept { return LocationGrid::ZoneOf(this); }
    void Detach() noexcept;
    void CallCustom(Location& sender) const;

    State state_ = kToZone;
};

class Location {
public:
    static constexpr bool kWithNeighbours = true;
    static constexpr bool kSelfOnly = false;

    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;
    // Trivial: the zone frees the texts and buildings it keeps for its locations.
    ~Location() = default;

    int16_t Radiation() const noexcept { return radiation_; }
    // Bit n stands for monster kind n (1..10).
    uint16_t Monsters() const noexcept { return monsters_; }
    int16_t MonsterLevel() const noexcept { return monsterLevel_; }
    const BuildingList& Buildings() const noexcept {
        return extras_ != 0 ? HeldExtras().buildings : NoBuildings();
    }
    // The building list for adding or removing buildings; allocates the location's extras.
    BuildingList& MutableBuildings();
    Zone& ParentZone() const noexcept { return LocationGrid::ZoneOf(this); }
    // False for a location that never held a text or a building, as most do: a scan of the texts
    // skips it on this alone. True says only that it may hold some.
    bool HasExtras() const noexcept { return extras_ != 0; }
    const std::string& Notes() const noexcept {
        return extras_ != 0 ? HeldExtras().notes : NoText();
    }
    uint8_t Ground() const noexcept { return ground_; }
    uint8_t RoadType() const noexcept { return roadType_; }
    int32_t X() const noexcept { return Index() / LocationGrid::kSide + LocationGrid::kMinCoord; }
    int32_t Y() const noexcept { return Index() % LocationGrid::kSide + LocationGrid::kMinCoord; }
    uint8_t RoadForm() const noexcept { return roadForm_; }
    bool AutoRoadForm() const noexcept { return Flag(kAutoRoadForm); }
    uint8_t Sign() const noexcept { return sign_; }
    const std::string& Name() const noexcept { return extras_ != 0 ? HeldExtras().name : NoText(); }
    const std::string& Clan() const noexcept { return extras_ != 0 ? HeldExtras().clan : NoText(); }
    bool Has(LocationFlag flag) const noexcept { return Flag(RowOf(flag).bit); }
    // Unix time in seconds; -1 when unknown.
    int32_t Updated() const noexcept { return updated_; }

    // Each setter ignores a value equal to the current one; otherwise it stores it and raises
    // onChange. No ranges are checked.
    void Set(LocationFlag flag, bool value);
    void SetRadiation(int16_t value);
    void SetMonsters(uint16_t value);
    void SetMonsterLevel(int16_t value);
    void SetNotes(std::string_view value);
    void SetGround(uint8_t value);
    void SetRoadType(uint8_t value);
    // Ignored while the road form is automatic.
    void SetRoadForm(uint8_t value);
    void SetAutoRoadForm(bool value);
    void SetSign(uint8_t value);
    void SetName(std::string_view value);
    void SetClan(std::string_view value);
    void SetUpdated(int32_t value);

    // Recomputes an automatic road form from the neighbours, and with WithNeighbours those of the
    // eight neighbours too. Writes the forms directly and raises nothing.
    void UpdateRoadForm(bool withNeighbours);

    // The plain fields at once; inline, so that a pass over whole zones can compare them cheaply.
    LocationFields Fields() const noexcept {
        return {updated_,  radiation_, monsterLevel_, monsters_, ground_,
                roadType_, roadForm_,  sign_,         flags_};
    }
    // The plain fields of a location that no setter has changed.
    static constexpr LocationFields DefaultFields() noexcept {
        return {-1, 0, 0, 0, 0, 0, 0, 0, LocationFields::kAutoRoadForm};
    }
    // Stores every plain field as given and recomputes no road form, then raises onChange when
    // any of them changed: undo puts back exactly what a step changed, the road forms that a
    // change wrote into the neighbours included.
    void RestoreFields(const LocationFields& fields);

    // Seconds needed to cross the location.
    int TravelTime() const noexcept;
    // Whole days between now (local wall clock) and the update time; -1 when it is unknown.
    int DaysSinceUpdate() const;
    // The same against the given local wall-clock time in seconds since 1970.
    int DaysSinceUpdate(int64_t now) const noexcept;
    bool HasPortal() const noexcept;

    // The building list's change handler: a building change is a change of the location.
    void BuildingsChanged(BuildingList& sender);

private:
    friend class Zone;

    // The texts and buildings of a location that has been given one; kept by the zone.
    struct Extras {
        std::string name;
        std::string clan;
        std::string notes;
        BuildingList buildings;
        int index; // of the location in its grid
    };

    using enum LocationFields::Flag;

    Location() noexcept = default;
    // Takes the source's plain fields and the number of its extras, which the zone copies into
    // the same place of its own list; raises nothing and keeps the listener. Inline: the zone
    // copies whole grids.
    void AssignFrom(const Location& source) noexcept {
        extras_ = source.extras_;
        updated_ = source.updated_;
        radiation_ = source.radiation_;
        monsterLevel_ = source.monsterLevel_;
        monsters_ = source.monsters_;
        ground_ = source.ground_;
        roadType_ = source.roadType_;
        roadForm_ = source.roadForm_;
        sign_ = source.sign_;
        flags_ = source.flags_;
    }

    // What a location without extras shows; inline, so that reading them costs no call.
    static const std::string& NoText() noexcept {
        static const std::string kEmpty;
        return kEmpty;
    }
    static const BuildingList& NoBuildings() noexcept {
        static const BuildingList kEmpty;
        return kEmpty;
    }
    // The source's texts and buildings into extras not bound to a location yet.
    static void CopyExtras(Extras& into, const Extras& source);

    // The place in the grid, X-major.
    int Index() const noexcept {
        return static_cast<int>(LocationGrid::OffsetOf(this) / sizeof(Location));
    }
    const Extras& HeldExtras() const noexcept;
    void StorePlain(const LocationFields& fields) noexcept;

    bool Flag(uint8_t flag) const noexcept { return (flags_ & flag) != 0; }
    // Stores the flag; true when it changed.
    bool StoreFlag(uint8_t flag, bool value);
    Extras& MutableExtras();
    void StoreText(std::string Extras::*field, std::string_view value);
    void UpdateOwnRoadForm() noexcept;

    // 1 + the index of the extras in the zone's list; 0 for none.
    uint32_t extras_ = 0;
    // The fields of LocationFields, one by one: a LocationFields member would keep its padding to
    // itself, and the change slot's byte would make a location 24 bytes instead of 20.
    int32_t updated_ = -1;
    int16_t radiation_ = 0;
    int16_t monsterLevel_ = 0;
    uint16_t monsters_ = 0;
    uint8_t ground_ = 0;
    uint8_t roadType_ = 0;
    uint8_t roadForm_ = 0;
    uint8_t sign_ = 0;
    uint8_t flags_ = kAutoRoadForm;

public:
    // Raised after every change made through a setter or to the building list. Declared last, so
    // that its byte fills the room the fields above leave.
    LocationChangeSlot onChange;
};

static_assert(sizeof(Location) == 20, "a location of a zone's grid takes 20 bytes");
static_assert(std::is_trivially_destructible_v<Location>, "a zone frees its grid without a pass");

} // namespace orvelle
