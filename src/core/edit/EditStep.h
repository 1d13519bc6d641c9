#pragma once

#include "core/edit/EditDirection.h"
#include "core/edit/EditTarget.h"
#include "core/edit/MapChanges.h"
#include "core/edit/ZoneChanges.h"
#include "core/model/LocationFlag.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One undoable step of a map document, as a command that knows how to undo and redo itself, what
// the view should select afterwards and what the menu calls it, and that can take in a later edit
// (more typing, the rest of a group). It holds what it did (its kind, for the label), the zone and
// location it is about, and the changes themselves, each with what was there before and what came
// after (see ZoneChanges).
//
// A step that changes the plain fields of one location (a flag, the sign, a level) holds that
// change inline and costs sizeof(EditStep) (72 bytes on 64-bit systems) and nothing on the heap;
// texts, paths and further locations go into a block of their own, and what reaches beyond one
// zone (a merge: several zones, zones and portal ways added, its report) into a MapChanges.
namespace orvelle {

class Map;
class Zone;

enum class EditKind : uint8_t {
    // Fields of one location; a flag step says which flag.
    Flag,
    Radiation,
    MonsterLevel,
    Monsters,
    Sign,
    RoadType,
    RoadForm,
    AutoRoadForm,
    Name,
    Clan,
    Notes,
    // Autopilot paths of a zone.
    AddPath,
    DeletePath,
    RenamePath,
    ClearPath,
    InsertPoint,
    DeletePoint,
    AppendRoute,
    // Another map merged into this one, and the conflicts it left settled.
    Merge,
    KeepMine,
    TakeTheirs,
};

// True for the kinds that change a zone's paths.
constexpr bool IsPathKind(EditKind kind) noexcept {
    return kind >= EditKind::AddPath && kind <= EditKind::AppendRoute;
}

class EditStep {
public:
    using FieldChange = ZoneChanges::FieldChange;
    using Record = ZoneChanges::Record;

    // A step about the location at (x, y) of the zone.
    EditStep(EditKind kind, Zone& zone, int x, int y) noexcept;
    // A step that changes the flag of that location.
    EditStep(LocationFlag flag, Zone& zone, int x, int y) noexcept;
    // A step about a whole path, with no location of its own.
    EditStep(EditKind kind, Zone& zone) noexcept;
    // A step about the whole map (a merge, all conflicts at once), with no zone of its own.
    explicit EditStep(EditKind kind) noexcept;
    EditStep(EditStep&&) noexcept = default;
    EditStep& operator=(EditStep&&) noexcept = default;
    ~EditStep();

    EditKind Kind() const noexcept { return kind_; }
    // The flag a step of kind Flag changes.
    LocationFlag Flag() const noexcept { return flag_; }
    // The zone the step is about; none for a step about the whole map.
    Zone* StepZone() const noexcept { return zone_; }
    bool HasLocation() const noexcept { return hasLocation_; }
    int X() const noexcept { return x_; }
    int Y() const noexcept { return y_; }
    // Identifies the state the step leads to; a step that takes in more typing gets a new one.
    uint64_t Serial() const noexcept { return serial_; }

    // How many locations' plain fields the step changes.
    std::size_t FieldCount() const noexcept;

    // The text that names the step in the menu, in UTF-8: "купол [12/-40]" for a location,
    // "маршрут «Патруль»" for a path.
    std::string Label() const;

    // Heap and inline bytes the step holds, measured when it was last changed.
    std::size_t Bytes() const noexcept { return bytes_; }

    // Building a step: changes in its zone of locations and texts not changed in it yet.
    void AddField(const FieldChange& change);
    void AddRecord(Record record);
    void AddChanges(const ZoneChanges& changes);
    // The part beyond one zone, made on first use.
    MapChanges& MapPart(Map& map);
    const MapChanges* MapPart() const noexcept { return more_ ? more_->map.get() : nullptr; }
    // Whether a later step may be folded into this one: both lie in the same zone and neither
    // reaches beyond it.
    bool CanAbsorb(const EditStep& later) const noexcept;
    // Takes in the changes of such a later step: a second change of a location's fields or of a
    // text is folded into the first, so the step keeps the oldest before and the newest after.
    void Absorb(const EditStep& later);
    // True when every change ends where it began: the step does nothing.
    bool ChangesNothing() const noexcept;

    // Undoes or redoes everything the step changed, in the model's own setters, so that the model
    // reports each change as for any edit.
    void Apply(EditDirection direction);
    // What to show once the step has been applied in the direction.
    EditTarget Target(EditDirection direction) const;
    // Applying the step changes paths: a view lets go of a path it has selected (it may be freed).
    bool ChangesPaths() const noexcept;
    // The step is about paths alone: a view takes it as one update.
    bool OnlyPaths() const noexcept { return IsPathKind(kind_); }
    // Applying the step in the direction takes the zone out of the map: a view lets go of it
    // first.
    bool TakesOut(const Zone* zone, EditDirection direction) const noexcept;

    void SetSerial(uint64_t serial) noexcept { serial_ = serial; }
    // Measures Bytes() again.
    void Measure() noexcept;

private:
    struct More {
        // The changes in the step's zone after the first one.
        ZoneChanges changes;
        std::unique_ptr<MapChanges> map;
    };

    More& MoreChanges();
    const std::vector<Record>& Records() const noexcept;

    Zone* zone_;
    std::unique_ptr<More> more_;
    uint64_t serial_ = 0;
    FieldChange first_;
    uint32_t bytes_ = 0;
    EditKind kind_;
    LocationFlag flag_ = {};
    bool hasFirst_ = false;
    bool hasLocation_ = false;
    int16_t x_ = 0;
    int16_t y_ = 0;
};

} // namespace orvelle
