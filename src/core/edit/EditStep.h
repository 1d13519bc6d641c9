#pragma once

#include "model/LocationFields.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// One undoable step of a map document: what it did (its kind, for the label), the zone it did it
// in, the location it is about, and the changes themselves, each with what was there before and
// what came after. Locations and points are held as indices into the zone's grid and paths as
// indices into its path list: undo and redo bring the zone back to exactly the state the step
// found, so the indices stay right even though deleted paths come back as new objects.
//
// A step that changes the plain fields of one location (a flag, the sign, a level) holds that
// change inline and costs sizeof(EditStep) (72 bytes on 64-bit systems) and nothing on the heap;
// texts, paths and further locations go into a block of their own.
namespace orvelle {

class Zone;

enum class EditKind : uint8_t {
    // Fields of one location.
    Unique,
    Locked,
    Dome,
    Quest,
    Protected,
    HasTpk,
    ExportMark,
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
};

// True for the kinds that change a zone's paths.
constexpr bool IsPathKind(EditKind kind) noexcept {
    return kind >= EditKind::AddPath;
}

class EditStep {
public:
    // A location's plain fields before and after the step; index is its place in the grid.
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

    using Record = std::variant<TextChange, PointSplice, PathPresence, PathRename>;

    // A step about the location at (x, y) of the zone.
    EditStep(EditKind kind, Zone& zone, int x, int y) noexcept;
    // A step about a whole path, with no location of its own.
    EditStep(EditKind kind, Zone& zone) noexcept;
    EditStep(EditStep&&) noexcept = default;
    EditStep& operator=(EditStep&&) noexcept = default;
    ~EditStep();

    EditKind Kind() const noexcept { return kind_; }
    Zone& StepZone() const noexcept { return *zone_; }
    bool HasLocation() const noexcept { return hasLocation_; }
    int X() const noexcept { return x_; }
    int Y() const noexcept { return y_; }
    // Identifies the state the step leads to; a step that takes in more typing gets a new one.
    uint64_t Serial() const noexcept { return serial_; }

    std::size_t FieldCount() const noexcept;
    const FieldChange& Field(std::size_t i) const noexcept;
    const std::vector<Record>& Records() const noexcept;

    // The text that names the step in the menu, in UTF-8: "купол [12/-40]" for a location,
    // "маршрут «Патруль»" for a path.
    std::string Label() const;

    // Heap and inline bytes the step holds, measured when it was last changed.
    std::size_t Bytes() const noexcept { return bytes_; }

    // Building a step. A second change of the same location's fields, or of the same text, is
    // folded into the first: the step keeps the oldest before and the newest after.
    void AddField(const FieldChange& change);
    void AddText(TextChange change);
    void AddRecord(Record record);
    // Folds all of the other step's changes into this one.
    void Absorb(EditStep&& other);
    // True when every change ends where it began: the step does nothing.
    bool ChangesNothing() const noexcept;

    void SetSerial(uint64_t serial) noexcept { serial_ = serial; }
    // Measures Bytes() again.
    void Measure() noexcept;

private:
    struct More {
        std::vector<FieldChange> fields;
        std::vector<Record> records;
    };

    More& MoreChanges();

    Zone* zone_;
    std::unique_ptr<More> more_;
    uint64_t serial_ = 0;
    FieldChange first_;
    uint32_t bytes_ = 0;
    EditKind kind_;
    bool hasFirst_ = false;
    bool hasLocation_ = false;
    int16_t x_ = 0;
    int16_t y_ = 0;
};

} // namespace orvelle
