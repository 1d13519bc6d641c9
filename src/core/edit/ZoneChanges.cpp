/*
 * Records the changes one edit step makes to a single zone, and replays them. While recording, a
 * location field or text changed twice is folded, keeping its first before and its last after.
 * Apply replays field changes and records forward for redo and in exact reverse for undo, reaching
 * locations, paths and points by index through the zone. ChangesNothing lets a step that ends
 * where it began be recognised, and HeapBytes measures the memory the recorded vectors and strings
 * own.
 */
#include "core/edit/ZoneChanges.h"

#include "core/model/AutopilotPath.h"
#include "core/model/HeapBytes.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"

#include <memory>
#include <utility>

namespace orvelle {

namespace {

// There is no bounds check: the index must belong to the zone in the state the record was made
// against, which the exact replay order keeps.
Location& GridLocation(const Zone& zone, uint32_t index) {
    return zone.Locations()[index];
}

// Replaces count points from at on by points for the grid indices; the removals go from the
// last point backwards, as clearing a list does.
void Splice(const Zone& zone, int path, int at, std::size_t count,
            const std::vector<uint32_t>& insert) {
    PathPointList& points = zone.Paths()[path].Points();
    // For example, at 2 with count 3 deletes points 4, 3 and 2 in that order.
    for (int k = at + static_cast<int>(count) - 1; k >= at; --k) {
        points.Delete(k);
    }
    // Inserting at at + i keeps the new points in the order given, each one referring to the grid
    // location of its index.
    for (std::size_t i = 0; i < insert.size(); ++i) {
        points.Insert(at + static_cast<int>(i),
                      std::make_unique<PathPoint>(GridLocation(zone, insert[i])));
    }
}

// Points are added before the path joins the list, as the reader does, so the list reports the
// path once.
void PutPath(const Zone& zone, const ZoneChanges::PathPresence& presence) {
    auto path = std::make_unique<AutopilotPath>(presence.name);
    for (const uint32_t index : presence.points) {
        path->Points().Add(std::make_unique<PathPoint>(GridLocation(zone, index)));
    }
    zone.Paths().Insert(presence.path, std::move(path));
}

void ApplyRecord(const Zone& zone, const ZoneChanges::Record& record, EditDirection direction) {
    const bool redo = direction == EditDirection::Redo;
    if (const auto* text = std::get_if<ZoneChanges::TextChange>(&record)) {
        SetText(GridLocation(zone, text->index), text->field, redo ? text->after : text->before);
    } else if (const auto* splice = std::get_if<ZoneChanges::PointSplice>(&record)) {
        if (redo) {
            Splice(zone, splice->path, splice->at, splice->removed.size(), splice->inserted);
        } else {
            // Undo deletes what redo inserted and puts back what it removed at the same position;
            // a splice with 2 removed and 1 inserted deletes 1 point and inserts 2 on undo.
            Splice(zone, splice->path, splice->at, splice->inserted.size(), splice->removed);
        }
    } else if (const auto* presence = std::get_if<ZoneChanges::PathPresence>(&record)) {
        // The path goes in for a redo of an addition or an undo of a removal; the two other cases
        // delete it at the same index.
        if (presence->added == redo) {
            PutPath(zone, *presence);
        } else {
            zone.Paths().Delete(presence->path);
        }
    } else if (const auto* rename = std::get_if<ZoneChanges::PathRename>(&record)) {
        zone.Paths()[rename->path].SetName(redo ? rename->after : rename->before);
    } else if (const auto* buildings = std::get_if<ZoneChanges::BuildingsChange>(&record)) {
        ReplaceBuildings(GridLocation(zone, buildings->index),
                         redo ? buildings->after : buildings->before);
    }
}

// Counts what each record's own strings and vectors hold on the heap; the records themselves are
// counted with the records_ array in HeapBytes.
std::size_t RecordHeapBytes(const ZoneChanges::Record& record) noexcept {
    struct Measure {
        std::size_t operator()(const ZoneChanges::TextChange& c) const noexcept {
            return HeapBytesOf(c.before) + HeapBytesOf(c.after);
        }
        std::size_t operator()(const ZoneChanges::PointSplice& c) const noexcept {
            return HeapBytesOf(c.removed) + HeapBytesOf(c.inserted) + HeapBytesOf(c.pathName);
        }
        std::size_t operator()(const ZoneChanges::PathPresence& c) const noexcept {
            return HeapBytesOf(c.name) + HeapBytesOf(c.points);
        }
        std::size_t operator()(const ZoneChanges::PathRename& c) const noexcept {
            return HeapBytesOf(c.before) + HeapBytesOf(c.after);
        }
        std::size_t operator()(const ZoneChanges::BuildingsChange& c) const noexcept {
            std::size_t bytes = HeapBytesOf(c.before) + HeapBytesOf(c.after);
            // Building names own heap memory beyond the arrays of the two vectors, so the names on
            // each side are added too.
            for (const auto* side : {&c.before, &c.after}) {
                for (const BuildingValue& building : *side) {
                    bytes += HeapBytesOf(building.name);
                }
            }
            return bytes;
        }
    };
    return std::visit(Measure{}, record);
}

} // namespace

const std::string& TextOf(const Location& location, ZoneChanges::TextField field) noexcept {
    switch (field) {
    case ZoneChanges::TextField::Clan:
        return location.Clan();
    case ZoneChanges::TextField::Notes:
        return location.Notes();
    // Name is the fallback, so any field other than Clan and Notes reads the name.
    default:
        return location.Name();
    }
}

// A field value outside the three cases changes nothing.
void SetText(Location& location, ZoneChanges::TextField field, std::string_view value) {
    switch (field) {
    case ZoneChanges::TextField::Name:
        location.SetName(value);
        break;
    case ZoneChanges::TextField::Clan:
        location.SetClan(value);
        break;
    case ZoneChanges::TextField::Notes:
        location.SetNotes(value);
        break;
    }
}

void ApplyFieldChange(const Zone& zone, const ZoneChanges::FieldChange& change,
                      EditDirection direction) {
    GridLocation(zone, change.index)
        .RestoreFields(direction == EditDirection::Redo ? change.after : change.before);
}

// A rename gives its new name whatever direction is being applied.
const std::string* PathNameOf(const ZoneChanges::Record& record) noexcept {
    if (const auto* splice = std::get_if<ZoneChanges::PointSplice>(&record)) {
        return &splice->pathName;
    }
    if (const auto* presence = std::get_if<ZoneChanges::PathPresence>(&record)) {
        return &presence->name;
    }
    if (const auto* rename = std::get_if<ZoneChanges::PathRename>(&record)) {
        return &rename->after;
    }
    return nullptr;
}

bool ZoneChanges::FoldField(const FieldChange& change) {
    // A linear search: a location already held takes the new after and keeps its first before;
    // index 7 changed from A to B and then from B to C is held as A to C.
    for (FieldChange& held : fields_) {
        if (held.index == change.index) {
            held.after = change.after;
            return true;
        }
    }
    fields_.push_back(change);
    return false;
}

void ZoneChanges::FoldRecord(Record record) {
    // Only text changes fold; every other record, a second splice of the same path included, is
    // appended so the records keep their order.
    if (const auto* text = std::get_if<TextChange>(&record)) {
        for (Record& heldRecord : records_) {
            auto* held = std::get_if<TextChange>(&heldRecord);
            if (held != nullptr && held->index == text->index && held->field == text->field) {
                held->after = text->after;
                return;
            }
        }
    }
    records_.push_back(std::move(record));
}

void ZoneChanges::Absorb(const ZoneChanges& other) {
    // Folding each change instead of appending it merges the other's changes into any location or
    // text already held here.
    for (const FieldChange& change : other.fields_) {
        FoldField(change);
    }
    for (const Record& record : other.records_) {
        FoldRecord(record);
    }
}

bool ZoneChanges::ChangesNothing() const noexcept {
    for (const FieldChange& change : fields_) {
        if (!(change.before == change.after)) {
            return false;
        }
    }
    // Any record other than a text change counts as a change, even a rename to the same name.
    for (const Record& record : records_) {
        const auto* text = std::get_if<TextChange>(&record);
        if (text == nullptr || text->before != text->after) {
            return false;
        }
    }
    return true;
}

void ZoneChanges::Apply(EditDirection direction) const {
    // A step of the whole map (a merge) has no zone of its own and nothing recorded here.
    if (zone_ == nullptr) {
        return;
    }
    const Zone& zone = *zone_;
    if (direction == EditDirection::Redo) {
        for (const FieldChange& change : fields_) {
            ApplyFieldChange(zone, change, direction);
        }
        for (const Record& record : records_) {
            ApplyRecord(zone, record, direction);
        }
        return;
    }
    // Undo replays in exact reverse so each record finds paths and points at the indices they had
    // when it was made; a path added and then spliced is undone by removing the splice first.
    for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
        ApplyRecord(zone, *record, direction);
    }
    for (auto change = fields_.rbegin(); change != fields_.rend(); ++change) {
        ApplyFieldChange(zone, *change, direction);
    }
}

std::size_t ZoneChanges::HeapBytes() const noexcept {
    // HeapBytesOf on the two vectors counts their own arrays, and RecordHeapBytes adds what each
    // record's members hold.
    std::size_t bytes = HeapBytesOf(fields_) + HeapBytesOf(records_);
    for (const Record& record : records_) {
        bytes += RecordHeapBytes(record);
    }
    return bytes;
}

} // namespace orvelle
