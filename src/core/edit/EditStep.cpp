/*
 * A step holds its first field change inline in first_. Everything else goes into a More block
 * that MoreChanges() makes on first use, and a MapChanges inside that block holds what lies beyond
 * the zone. Apply redoes in the order inline change, zone changes, map part, and undoes in the
 * reverse order. Measure runs after construction and after Absorb, so Bytes() follows the step's
 * growth. Target and Label read the zone's path records to find the path to select and the path
 * name.
 */
#include "core/edit/EditStep.h"

#include "core/model/AutopilotPath.h"
#include "core/model/Cp1251.h"
#include "core/model/Zone.h"

#include <string_view>
#include <utility>

namespace orvelle {

namespace {

// On 64-bit builds this holds the inline layout to 72 bytes, so the order of the members matters.
static_assert(sizeof(void*) != 8 || sizeof(EditStep) <= 72,
              "a step of one location is meant to stay this small");

// What the menu calls each kind of step, before its place; a flag step goes by its flag's name.
constexpr std::string_view kKindNames[] = {
    "",                 // Flag
    "радиация",         // Radiation
    "уровень монстров", // MonsterLevel
    "виды монстров",    // Monsters
    "значок",           // Sign
    "дорога",           // RoadType
    "форма дороги",     // RoadForm
    "автоформа дороги", // AutoRoadForm
    "название",         // Name
    "клан",             // Clan
    "примечания",       // Notes
};
// The table needs one name for each kind before AddPath, because Label indexes it by kind for
// every non-path kind other than Merge, KeepMine and TakeTheirs.
static_assert(std::size(kKindNames) == static_cast<std::size_t>(EditKind::AddPath));

// The point to select once a splice was applied: the last point it put in; after a pure removal
// the point that took the place of the removed ones (or the new last one). Undoing a removal of
// several points selects none of them.
PathPoint* PointAfter(const AutopilotPath& path, const ZoneChanges::PointSplice& splice,
                      EditDirection direction) {
    // For a redo, the points that came are the inserted ones; for an undo, they are the removed
    // ones. Example: a splice at 3 inserting 2 points selects index 4 on redo. Undoing a removal
    // of one point at 3 selects index 3. Undoing a removal of 2 leaves index at -1. Undoing a pure
    // insertion at 0 also gives -1, so no point is selected.
    const bool redo = direction == EditDirection::Redo;
    const std::vector<uint32_t>& came = redo ? splice.inserted : splice.removed;
    PathPointList& points = path.Points();
    int index = -1;
    if (!came.empty()) {
        if (redo || came.size() == 1) {
            index = splice.at + static_cast<int>(came.size()) - 1;
        }
    } else if (redo) {
        index = splice.at < points.Count() ? splice.at : points.Count() - 1;
    } else {
        index = splice.at - 1;
    }
    // A negative index, or one past the path's end, gives no point.
    return index >= 0 && index < points.Count() ? &points[index] : nullptr;
}

} // namespace

// The coordinates are narrowed to int16_t. The measure taken here gives Bytes() its value before
// any change is added.
EditStep::EditStep(EditKind kind, Zone& zone, int x, int y) noexcept
    : zone_(&zone), kind_(kind), hasLocation_(true), x_(static_cast<int16_t>(x)),
      y_(static_cast<int16_t>(y)) {
    Measure();
}

EditStep::EditStep(LocationFlag flag, Zone& zone, int x, int y) noexcept
    : EditStep(EditKind::Flag, zone, x, y) {
    flag_ = flag;
}

EditStep::EditStep(EditKind kind, Zone& zone) noexcept : zone_(&zone), kind_(kind) {
    Measure();
}

// With no zone, Target stays empty and CanAbsorb is false.
EditStep::EditStep(EditKind kind) noexcept : zone_(nullptr), kind_(kind) {
    Measure();
}

EditStep::~EditStep() = default;

EditStep::More& EditStep::MoreChanges() {
    if (!more_) {
        // The block's ZoneChanges works on the same zone as the step.
        more_ = std::make_unique<More>(More{ZoneChanges(zone_), nullptr});
    }
    return *more_;
}

const std::vector<EditStep::Record>& EditStep::Records() const noexcept {
    // A static empty list lets a step without a block return a reference.
    static const std::vector<Record> kNone;
    return more_ ? more_->changes.Records() : kNone;
}

std::size_t EditStep::FieldCount() const noexcept {
    std::size_t count = hasFirst_ ? 1 : 0;
    if (more_) {
        count += more_->changes.Fields().size() + (more_->map ? more_->map->FieldCount() : 0);
    }
    return count;
}

void EditStep::AddField(const FieldChange& change) {
    // The first field change costs no heap; only later ones make the block.
    if (!hasFirst_) {
        first_ = change;
        hasFirst_ = true;
        return;
    }
    MoreChanges().changes.AppendField(change);
}

void EditStep::AddRecord(Record record) {
    MoreChanges().changes.AppendRecord(std::move(record));
}

void EditStep::AddChanges(const ZoneChanges& changes) {
    for (const FieldChange& change : changes.Fields()) {
        AddField(change);
    }
    for (const Record& record : changes.Records()) {
        AddRecord(record);
    }
}

MapChanges& EditStep::MapPart(Map& map) {
    More& more = MoreChanges();
    if (!more.map) {
        more.map = std::make_unique<MapChanges>(map);
    }
    return *more.map;
}

bool EditStep::CanAbsorb(const EditStep& later) const noexcept {
    return zone_ != nullptr && zone_ == later.zone_ && MapPart() == nullptr &&
           later.MapPart() == nullptr;
}

void EditStep::Absorb(const EditStep& later) {
    // If the same location is changed again, the step keeps its own before and takes the later
    // after. Example: one step at index 7 going A→B, then a later one going B→C, leaves A→C.
    if (later.hasFirst_) {
        if (!hasFirst_) {
            AddField(later.first_);
        } else if (first_.index == later.first_.index) {
            first_.after = later.first_.after;
        } else {
            MoreChanges().changes.FoldField(later.first_);
        }
    }
    if (later.more_) {
        for (const FieldChange& change : later.more_->changes.Fields()) {
            if (hasFirst_ && first_.index == change.index) {
                first_.after = change.after;
            } else {
                MoreChanges().changes.FoldField(change);
            }
        }
        for (const Record& record : later.more_->changes.Records()) {
            MoreChanges().changes.FoldRecord(record);
        }
    }
    // The block may have grown, so the size is estimated again.
    Measure();
}

bool EditStep::ChangesNothing() const noexcept {
    if (hasFirst_ && !(first_.before == first_.after)) {
        return false;
    }
    return !more_ ||
           (more_->changes.ChangesNothing() && (!more_->map || more_->map->ChangesNothing()));
}

// The step's own zone first, then what lies beyond it (a step that adds zones has all its
// changes there); undo the other way round.
void EditStep::Apply(EditDirection direction) {
    // Redo goes from the own zone outward. Undo runs the map part first, so any zone it added is
    // still in the map while its changes are taken back.
    MapChanges* map = more_ ? more_->map.get() : nullptr;
    if (direction == EditDirection::Redo) {
        if (hasFirst_) {
            ApplyFieldChange(*zone_, first_, direction);
        }
        if (more_) {
            more_->changes.Apply(direction);
        }
        if (map != nullptr) {
            map->Apply(direction);
        }
        return;
    }
    if (map != nullptr) {
        map->Apply(direction);
    }
    if (more_) {
        more_->changes.Apply(direction);
    }
    if (hasFirst_) {
        ApplyFieldChange(*zone_, first_, direction);
    }
}

bool EditStep::ChangesPaths() const noexcept {
    // A merge can change paths through its map part even though its kind is not a path kind.
    if (IsPathKind(kind_)) {
        return true;
    }
    const MapChanges* map = MapPart();
    return map != nullptr && map->ChangesPaths();
}

bool EditStep::TakesOut(const Zone* zone, EditDirection direction) const noexcept {
    const MapChanges* map = MapPart();
    return map != nullptr && map->TakesOut(zone, direction);
}

EditTarget EditStep::Target(EditDirection direction) const {
    EditTarget target;
    if (zone_ == nullptr) {
        return target;
    }
    Zone& zone = *zone_;
    target.zone = &zone;
    if (hasLocation_) {
        target.location = zone.LocationAt(x_, y_);
    }
    if (!ChangesPaths()) {
        return target;
    }
    target.selectsPath = true;
    // The path record applied last decides.
    const Record* decisive = nullptr;
    // Only the zone part's records are searched. For redo, every matching record overwrites
    // decisive, so the last one wins; for undo, the first one found is kept. A step whose path
    // records lie only in the map part selects no path.
    for (const Record& record : Records()) {
        if (PathNameOf(record) != nullptr &&
            (direction == EditDirection::Redo || decisive == nullptr)) {
            decisive = &record;
        }
    }
    if (decisive == nullptr) {
        return target;
    }
    if (const auto* splice = std::get_if<ZoneChanges::PointSplice>(decisive)) {
        target.path = &zone.Paths()[splice->path];
        target.point = PointAfter(*target.path, *splice, direction);
    } else if (const auto* presence = std::get_if<ZoneChanges::PathPresence>(decisive)) {
        // The path is selected only if it exists after applying: it was added and this is a redo,
        // or it was removed and this is an undo.
        if (presence->added == (direction == EditDirection::Redo)) {
            target.path = &zone.Paths()[presence->path];
        }
    } else if (const auto* rename = std::get_if<ZoneChanges::PathRename>(decisive)) {
        target.path = &zone.Paths()[rename->path];
    }
    return target;
}

void EditStep::Measure() noexcept {
    // The estimate counts the inline size, the block and its changes, and the map part if there is
    // one. It is capped at UINT32_MAX because bytes_ has 32 bits.
    std::size_t bytes = sizeof(EditStep);
    if (more_) {
        bytes += sizeof(More) + more_->changes.HeapBytes();
        if (more_->map) {
            bytes += sizeof(MapChanges) + more_->map->HeapBytes();
        }
    }
    bytes_ = static_cast<uint32_t>(bytes < UINT32_MAX ? bytes : UINT32_MAX);
}

std::string EditStep::Label() const {
    // The place is built from x_ and y_ even when the step has no location; only KeepMine and
    // TakeTheirs check hasLocation_.
    const std::string place = " [" + std::to_string(x_) + "/" + std::to_string(y_) + "]";
    switch (kind_) {
    case EditKind::Merge:
        return "объединение с " + (MapPart() != nullptr ? MapPart()->Subject() : std::string());
    case EditKind::KeepMine:
    case EditKind::TakeTheirs: {
        const std::string side = kind_ == EditKind::KeepMine ? "мои данные" : "их данные";
        return side + (hasLocation_ ? place : " во всех конфликтах");
    }
    default:
        break;
    }
    if (kind_ == EditKind::Flag) {
        return std::string(RowOf(flag_).name) + place;
    }
    if (!IsPathKind(kind_)) {
        return std::string(kKindNames[static_cast<std::size_t>(kind_)]) + place;
    }
    std::string name;
    // The first record that carries a path name gives the label, converted from CP1251. Without
    // such a record, the name is empty.
    for (const Record& record : Records()) {
        if (const std::string* held = PathNameOf(record)) {
            name = Cp1251ToUtf8(*held);
            break;
        }
    }
    return "маршрут «" + name + "»";
}

} // namespace orvelle
