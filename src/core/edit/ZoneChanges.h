#pragma once

#include "core/edit/EditDirection.h"
#include "core/model/BuildingValue.h"
#include "core/model/LocationFields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a step changes in one zone, each change with what was there before and what came after:
// the plain fields of locations, their texts and buildings, and the zone's paths. Locations and
// points are held as indices into the zone's grid and paths as indices into its path list: undo and
// redo bring the zone back to exactly the state the step found, so the indices stay right even
// though deleted paths come back as new objects. The changes apply themselves either way.
namespace orvelle {

class Location;
class Zone;

class ZoneChanges {
public:
    // A location's plain fields before and after; index is its place in the grid.
    struct FieldChange {
        uint32_t index = 0;
        LocationFields before;
        LocationFields after;
    };

    enum class TextField : uint8_t { Name, Clan, Notes };

    struct TextChange {
        uint32_t index = 0;
        TextField field = TextField::Name;
        std::string before;
        std::string after;
    };

    // The points [at, at + removed.size()) of the path at index path gave way to the inserted
    // ones; points are grid indices. The path's name is kept for the label.
    struct PointSplice {
        int32_t path = 0;
        int32_t at = 0;
        std::vector<uint32_t> removed;
        std::vector<uint32_t> inserted;
        std::string pathName;
    };

    // A whole path put in at index path (added) or taken out from there, with its points.
    struct PathPresence {
        int32_t path = 0;
        bool added = false;
        std::string name;
        std::vector<uint32_t> points;
    };

    struct PathRename {
        int32_t path = 0;
        std::string before;
        std::string after;
    };

    // The buildings of a location, as a whole.
    struct BuildingsChange {
        uint32_t index = 0;
        std::vector<BuildingValue> before;
        std::vector<BuildingValue> after;
    };

    using Record = std::variant<TextChange, PointSplice, PathPresence, PathRename, BuildingsChange>;

    explicit ZoneChanges(Zone* zone = nullptr) noexcept : zone_(zone) {}

    Zone* ChangedZone() const noexcept { return zone_; }
    const std::vector<FieldChange>& Fields() const noexcept { return fields_; }
    const std::vector<Record>& Records() const noexcept { return records_; }
    bool Empty() const noexcept { return fields_.empty() && records_.empty(); }

    // Adds a change as it comes, for changes known to be of a location or text not changed yet.
    void AppendField(const FieldChange& change) { fields_.push_back(change); }
    void AppendRecord(Record record) { records_.push_back(std::move(record)); }
    // The same, folding a second change of a location's fields or of a text into the first: it
    // keeps the oldest before and the newest after. True when the change was folded.
    bool FoldField(const FieldChange& change);
    void FoldRecord(Record record);
    // Folds all of the other's changes into these.
    void Absorb(const ZoneChanges& other);
    // True when every change ends where it began.
    bool ChangesNothing() const noexcept;

    // Redo puts in the fields' after values, then runs the records in order; undo runs the records
    // backwards, then puts back the fields' before values in reverse order.
    void Apply(EditDirection direction) const;

    // What the vectors and texts hold on the heap.
    std::size_t HeapBytes() const noexcept;

private:
    Zone* zone_;
    std::vector<FieldChange> fields_;
    std::vector<Record> records_;
};

// The text field of the location, and storing one.
const std::string& TextOf(const Location& location, ZoneChanges::TextField field) noexcept;
void SetText(Location& location, ZoneChanges::TextField field, std::string_view value);

// Puts the field values of the direction into the location of the zone.
void ApplyFieldChange(const Zone& zone, const ZoneChanges::FieldChange& change,
                      EditDirection direction);

// The name of the path a record touches, in Windows-1251; none for a text record.
const std::string* PathNameOf(const ZoneChanges::Record& record) noexcept;

} // namespace orvelle
