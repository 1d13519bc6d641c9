/*
 * Implements the document's edits, each turned into an EditStep and handed to Commit, which is the
 * single place where steps enter the history and are applied. A location edit builds its field
 * changes through a FieldPlan (which adds the road forms worked out around the location) or a text
 * record; a path edit builds path records; a merge or conflict settling builds the map-wide part.
 * Commit folds the step into the newest one when a group or typing is open, otherwise pushes it,
 * applies it under the applying_ guard and raises historyChanged. Undo and redo move the history
 * position first, then apply.
 */
#include "core/edit/MapDocument.h"

#include "core/edit/FieldPlan.h"
#include "core/merge/MergePlan.h"
#include "core/model/AutopilotPath.h"
#include "core/model/BuildingValue.h"
#include "core/model/Location.h"
#include "core/model/PortalWay.h"
#include "core/model/Zone.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvelle {

namespace {

// Every record here names a location by this zone-wide index of its coordinates: fields, texts,
// buildings and path points alike.
uint32_t GridIndex(const Location& location) {
    return static_cast<uint32_t>(Zone::LocationIndex(location.X(), location.Y()));
}

// A step about the location.
EditStep StepAt(EditKind kind, Location& location) noexcept {
    return EditStep(kind, location.ParentZone(), location.X(), location.Y());
}

// Only Name, Clan and Notes reach this from EditText; any other kind yields Name.
ZoneChanges::TextField TextFieldOf(EditKind kind) {
    switch (kind) {
    case EditKind::Clan:
        return ZoneChanges::TextField::Clan;
    case EditKind::Notes:
        return ZoneChanges::TextField::Notes;
    default:
        return ZoneChanges::TextField::Name;
    }
}

// The grid indices of the path's points in order; a removal or clear records them so the step
// holds the points it takes away.
std::vector<uint32_t> PointIndices(const AutopilotPath& path) {
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(path.Points().Count()));
    for (const PathPoint& point : path.Points()) {
        indices.push_back(GridIndex(point.Place()));
    }
    return indices;
}

// The changes that make the locations of the zone hold what the merges say: their fields with the
// road forms worked out around them, texts and buildings.
ZoneChanges ChangesOf(Zone& zone, std::span<const LocationMerge> merges) {
    ZoneChanges changes(&zone);
    FieldPlan fields(zone);
    // Text and building records are gathered apart and appended after all field changes, so a
    // zone's changes hold its field changes first.
    std::vector<ZoneChanges::Record> records;
    for (const LocationMerge& merge : merges) {
        fields.Set(merge.index, merge.fields);
        const Location& location = zone.Locations()[merge.index];
        const auto text = [&](ZoneChanges::TextField field, const std::string* value) {
            const std::string& current = TextOf(location, field);
            // A null value leaves that text as it is, and an equal one records nothing.
            if (value != nullptr && *value != current) {
                records.emplace_back(ZoneChanges::TextChange{merge.index, field, current, *value});
            }
        };
        text(ZoneChanges::TextField::Name, merge.name);
        text(ZoneChanges::TextField::Clan, merge.clan);
        text(ZoneChanges::TextField::Notes, merge.notes);
        // Buildings are recorded only when the merge gives them and they differ; the old values
        // are copied so the change can be taken back.
        if (merge.buildings && !SameBuildings(location.Buildings(), *merge.buildings)) {
            records.emplace_back(ZoneChanges::BuildingsChange{
                merge.index, BuildingValues(location.Buildings()), *merge.buildings});
        }
    }
    // The plan's changes are read only after every merged location of the zone is set in it.
    for (const ZoneChanges::FieldChange& change : fields.Changes()) {
        changes.AppendField(change);
    }
    for (ZoneChanges::Record& record : records) {
        changes.AppendRecord(std::move(record));
    }
    return changes;
}

// Decides in Commit whether a new step keeps typing open.
bool IsTextKind(EditKind kind) {
    return kind == EditKind::Name || kind == EditKind::Clan || kind == EditKind::Notes;
}

// Marks the document as busy applying a step, however that ends.
class ApplyGuard {
public:
    // The flag is cleared in the destructor, so it goes back to false even when applying a step
    // throws.
    explicit ApplyGuard(bool& flag) noexcept : flag_(flag) { flag_ = true; }
    ApplyGuard(const ApplyGuard&) = delete;
    ApplyGuard& operator=(const ApplyGuard&) = delete;
    ~ApplyGuard() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

MapDocument::MapDocument(std::size_t historyBytes) : history_(historyBytes) {}

MapDocument::~MapDocument() = default;

// --- Files and state ---

void MapDocument::Load(const std::filesystem::path& fileName, const MapMessageHandler& onMessage) {
    // The history is reset only once the load has returned; a load that throws leaves history and
    // report as they were.
    LoadMapFile(fileName, map_, onMessage);
    ResetHistory();
}

void MapDocument::ResetHistory() {
    history_.Clear();
    // The last merge report named zones and places of the map that was replaced, so it is dropped.
    report_.reset();
    typing_ = false;
    groupStarted_ = false;
    Changed();
}

void MapDocument::MarkSaved() {
    MarkSaved(history_.State());
}

// The state may be one taken earlier for a snapshot: edits made while it was written then still
// leave the document modified.
void MapDocument::MarkSaved(uint64_t state) {
    history_.MarkClean(state);
    // Typing after a save is a change of the saved text, not more of the step before it.
    typing_ = false;
    Changed();
}

void MapDocument::MarkUnsaved() {
    // No position of the history counts as clean any more, so Modified() stays true until the next
    // MarkSaved.
    history_.ForgetCleanState();
    Changed();
}

// --- Undo and redo ---

std::string MapDocument::UndoLabel() const {
    const EditStep* step = history_.UndoStep();
    return step != nullptr ? step->Label() : std::string();
}

std::string MapDocument::RedoLabel() const {
    const EditStep* step = history_.RedoStep();
    return step != nullptr ? step->Label() : std::string();
}

std::optional<EditTarget> MapDocument::Undo() {
    return Travel(EditDirection::Undo);
}

std::optional<EditTarget> MapDocument::Redo() {
    return Travel(EditDirection::Redo);
}

std::optional<EditTarget> MapDocument::Travel(EditDirection direction) {
    // With no step in that direction nothing changes and no event is raised.
    EditStep* step = history_.NextStep(direction);
    if (step == nullptr) {
        return std::nullopt;
    }
    // Neither typing nor an open group may fold a later edit into the step just undone or redone.
    typing_ = false;
    groupStarted_ = false;
    // The history names the state the map is going to be in before the model reports anything.
    history_.Move(direction);
    try {
        const ApplyGuard guard(applying_);
        step->Apply(direction);
    } catch (...) {
        // Applying failed, so the history is moved back over the step, keeping its position in
        // line with the map; no event is raised.
        history_.Move(direction == EditDirection::Undo ? EditDirection::Redo : EditDirection::Undo);
        throw;
    }
    Changed();
    // The target is asked for after the step is applied.
    return step->Target(direction);
}

void MapDocument::BeginGroup() noexcept {
    // Only the outermost BeginGroup resets: the group's first edit must push a step of its own
    // rather than fold into earlier typing, while nested groups join the outer one.
    if (groupDepth_++ == 0) {
        groupStarted_ = false;
        typing_ = false;
    }
}

void MapDocument::EndGroup() noexcept {
    // An EndGroup with no group open is ignored; closing the outermost means the next edit starts
    // a new step.
    if (groupDepth_ > 0 && --groupDepth_ == 0) {
        groupStarted_ = false;
    }
}

void MapDocument::CheckNotApplying() const {
    if (applying_) {
        throw std::logic_error("A map edit while a step is being applied");
    }
}

void MapDocument::Commit(EditStep step) {
    const EditKind kind = step.Kind();
    EditStep* top = history_.Top();
    // Whether folding is allowed at all is the newest step's decision.
    const bool foldable = top != nullptr && top->CanAbsorb(step);
    // Inside a group, folding needs the group to have already pushed its step; otherwise the
    // group's first edit pushes.
    const bool intoGroup = groupDepth_ > 0 && groupStarted_ && foldable;
    // Typing continues only outside groups and only for the same kind at the same coordinates:
    // Name at [3/4] then Name at [3/4] fold into one step, while Clan there, or Name at [3/5],
    // pushes a new one.
    const bool moreTyping = groupDepth_ == 0 && typing_ && foldable && top->Kind() == kind &&
                            top->X() == step.X() && top->Y() == step.Y();
    bool open = true;
    {
        // The history holds the step before the model reports its changes, so whatever a
        // listener reads of the document (Modified, the undo label) is already the new state.
        const ApplyGuard guard(applying_);
        if (intoGroup || moreTyping) {
            // The newest step already holds and shows its earlier parts, so only the incoming
            // step's own changes are applied below.
            top->Absorb(step);
            // A step typed or grouped back to nothing is gone; the one below it is closed.
            open = history_.TopChanged();
            step.Apply(EditDirection::Redo);
        } else {
            history_.Push(std::move(step)).Apply(EditDirection::Redo);
        }
    }
    // Group and typing stay open only while the newest step still changes something; typing only
    // for text kinds outside groups.
    groupStarted_ = groupDepth_ > 0 && open;
    typing_ = groupDepth_ == 0 && open && IsTextKind(kind);
    Changed();
}

// --- Location edits ---

template <typename Change>
void MapDocument::EditFields(Location& location, EditStep step, Change change) {
    CheckZone(location.ParentZone());
    // The change is made on a copy; the plan compares it with the location and adds the forms it
    // recomputes around it.
    LocationFields fields = location.Fields();
    change(fields);
    FieldPlan plan(location.ParentZone());
    plan.Set(GridIndex(location), fields);
    for (const ZoneChanges::FieldChange& planned : plan.Changes()) {
        step.AddField(planned);
    }
    // An edit that leaves every field as it was records no step and raises no event.
    if (step.FieldCount() > 0) {
        Commit(std::move(step));
    }
}

void MapDocument::SetFlag(Location& location, LocationFlag flag, bool value) {
    // Built with the flag itself rather than through StepAt, so the step is named after the flag.
    EditFields(location, EditStep(flag, location.ParentZone(), location.X(), location.Y()),
               [flag, value](LocationFields& f) { f.Set(flag, value); });
}

void MapDocument::SetRadiation(Location& location, int16_t value) {
    EditFields(location, StepAt(EditKind::Radiation, location),
               [value](LocationFields& f) { f.radiation = value; });
}

void MapDocument::SetMonsterLevel(Location& location, int16_t value) {
    EditFields(location, StepAt(EditKind::MonsterLevel, location),
               [value](LocationFields& f) { f.monsterLevel = value; });
}

void MapDocument::SetMonsters(Location& location, uint16_t value) {
    EditFields(location, StepAt(EditKind::Monsters, location),
               [value](LocationFields& f) { f.monsters = value; });
}

void MapDocument::SetSign(Location& location, uint8_t value) {
    EditFields(location, StepAt(EditKind::Sign, location),
               [value](LocationFields& f) { f.sign = value; });
}

void MapDocument::SetRoadType(Location& location, uint8_t value) {
    EditFields(location, StepAt(EditKind::RoadType, location),
               [value](LocationFields& f) { f.roadType = value; });
}

void MapDocument::SetRoadForm(Location& location, uint8_t value) {
    EditFields(location, StepAt(EditKind::RoadForm, location), [value](LocationFields& f) {
        // As the model's setter, which ignores a form while the form is automatic.
        if (!f.Has(LocationFields::kAutoRoadForm)) {
            f.roadForm = value;
        }
    });
}

void MapDocument::SetAutoRoadForm(Location& location, bool value) {
    EditFields(location, StepAt(EditKind::AutoRoadForm, location),
               [value](LocationFields& f) { f.Set(LocationFields::kAutoRoadForm, value); });
}

void MapDocument::EditText(Location& location, EditKind kind, std::string_view value) {
    CheckZone(location.ParentZone());
    const ZoneChanges::TextField field = TextFieldOf(kind);
    const std::string& current = TextOf(location, field);
    // Equal text records nothing and leaves any open typing as it is.
    if (current == value) {
        return;
    }
    EditStep step(kind, location.ParentZone(), location.X(), location.Y());
    // Both old and new text are kept, so the step can be undone and typing can fold further text
    // into it.
    step.AddRecord(
        ZoneChanges::TextChange{GridIndex(location), field, current, std::string(value)});
    Commit(std::move(step));
}

void MapDocument::SetName(Location& location, std::string_view value) {
    EditText(location, EditKind::Name, value);
}

void MapDocument::SetClan(Location& location, std::string_view value) {
    EditText(location, EditKind::Clan, value);
}

void MapDocument::SetNotes(Location& location, std::string_view value) {
    EditText(location, EditKind::Notes, value);
}

// --- Merging ---

const MergeReport& MapDocument::Merge(const Map& theirs, std::string_view source) {
    // Only the applying check here: the zones a merge touches come from the plan, not from a
    // caller.
    CheckNotApplying();
    MergePlan plan = PlanMerge(map_, theirs);
    EditStep step(EditKind::Merge);
    MapChanges& changes = step.MapPart(map_);
    changes.SetSubject(std::string(source));
    // Zones their map adds become part of the map only when the step is applied.
    for (std::unique_ptr<Zone>& zone : plan.addedZones) {
        changes.AddZone(std::move(zone));
    }
    for (ZoneMerge& merge : plan.zones) {
        ZoneChanges zoneChanges = ChangesOf(*merge.zone, merge.locations);
        // New paths are numbered after the existing ones: a zone with 3 paths gets the merged ones
        // at 3, 4 and on.
        int index = merge.zone->Paths().Count();
        for (const AutopilotPath* path : merge.paths) {
            zoneChanges.AppendRecord(
                ZoneChanges::PathPresence{index++, true, path->Name(), PointIndices(*path)});
        }
        // A zone with no location or path change records no zone changes, yet the ways the merge
        // adds to it are still kept.
        if (!zoneChanges.Empty()) {
            changes.AddZoneChanges(std::move(zoneChanges));
        }
        for (std::unique_ptr<PortalWay>& way : merge.ways) {
            changes.AddWay(*merge.zone, std::move(way));
        }
    }
    plan.report->SetSource(std::string(source));
    changes.SetMergedReport(plan.report);
    // The report is kept as LastMerge even when the merge records no step.
    report_ = plan.report;
    if (step.ChangesNothing()) {
        // Nothing to undo; the report still tells what the merge found.
        Changed();
    } else {
        Commit(std::move(step));
    }
    return *report_;
}

const MergeEntry& MapDocument::OpenConflict(std::size_t entry) const {
    if (!report_ || !report_->InEffect()) {
        throw std::logic_error("No merge in effect to settle a conflict of");
    }
    // at() throws std::out_of_range for an entry past the end.
    const MergeEntry& found = report_->Entries().at(entry);
    if (!found.IsOpenConflict()) {
        throw std::logic_error("The merge report's entry is no open conflict");
    }
    // The conflict's zone must still be one of the map's, and no step may be applying.
    CheckZone(*found.zone);
    return found;
}

void MapDocument::ResolveConflict(std::size_t entry, MergeChoice choice) {
    CheckNotApplying();
    // A missing or settled conflict throws std::logic_error before the choice is checked.
    const MergeEntry& conflict = OpenConflict(entry);
    const bool theirs = choice == MergeChoice::Theirs;
    if (!theirs && choice != MergeChoice::Mine) {
        throw std::invalid_argument("A conflict is settled by taking mine or theirs");
    }
    Zone& zone = *conflict.zone;
    EditStep step(theirs ? EditKind::TakeTheirs : EditKind::KeepMine, zone, conflict.x, conflict.y);
    // Keeping mine changes no location; the step then holds only the choice.
    if (theirs) {
        const LocationMerge merge =
            TakeTheirObservedData(*zone.LocationAt(conflict.x, conflict.y), *conflict.theirs);
        step.AddChanges(ChangesOf(zone, {&merge, 1}));
    }
    // The choice goes from Open to the given one, so undoing the step reopens the conflict.
    step.MapPart(map_).AddChoice(report_, entry, MergeChoice::Open, choice);
    Commit(std::move(step));
}

void MapDocument::ResolveAllConflicts(MergeChoice choice) {
    CheckNotApplying();
    if (!report_ || !report_->InEffect()) {
        throw std::logic_error("No merge in effect to settle conflicts of");
    }
    const bool theirs = choice == MergeChoice::Theirs;
    if (!theirs && choice != MergeChoice::Mine) {
        throw std::invalid_argument("Conflicts are settled by taking mine or theirs");
    }
    EditStep step(theirs ? EditKind::TakeTheirs : EditKind::KeepMine);
    MapChanges& changes = step.MapPart(map_);
    // Their sides by zone, in the order the zones come up.
    std::vector<std::pair<Zone*, std::vector<LocationMerge>>> byZone;
    // Maps each zone to its slot in byZone, keeping zones in the order their first conflict comes
    // up.
    std::unordered_map<Zone*, std::size_t> zoneSlots;
    const std::vector<MergeEntry>& entries = report_->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].IsOpenConflict()) {
            continue;
        }
        changes.AddChoice(report_, i, MergeChoice::Open, choice);
        if (theirs) {
            // Checks the conflict's zone again; a throw here leaves nothing changed, as the step
            // is not yet committed.
            const MergeEntry& conflict = OpenConflict(i);
            const auto [slot, added] = zoneSlots.try_emplace(conflict.zone, byZone.size());
            if (added) {
                byZone.emplace_back(conflict.zone, std::vector<LocationMerge>());
            }
            byZone[slot->second].second.push_back(TakeTheirObservedData(
                *conflict.zone->LocationAt(conflict.x, conflict.y), *conflict.theirs));
        }
    }
    // Returns without a step or an event when the step changes nothing.
    if (changes.ChangesNothing()) {
        return;
    }
    // One set of changes per zone, so a zone's road forms are worked out over all of its taken
    // locations together.
    for (const auto& [zone, merges] : byZone) {
        changes.AddZoneChanges(ChangesOf(*zone, merges));
    }
    Commit(std::move(step));
}

// --- Path edits ---

void MapDocument::CheckZone(const Zone& zone) const {
    CheckNotApplying();
    // A zone the map does not list is rejected before any step is built.
    if (map_.Zones().IndexOf(&zone) < 0) {
        throw std::invalid_argument("The zone is not one of the document's");
    }
}

int MapDocument::PathIndex(Zone& zone, const AutopilotPath& path) const {
    CheckZone(zone);
    const int index = zone.Paths().IndexOf(&path);
    if (index < 0) {
        throw std::invalid_argument("The path is not one of the zone's");
    }
    return index;
}

AutopilotPath& MapDocument::AddPath(Zone& zone, int index, std::string_view name) {
    CheckZone(zone);
    // Count itself is allowed and appends the path after the others.
    if (index < 0 || index > zone.Paths().Count()) {
        throw std::out_of_range("Path index out of range (" + std::to_string(index) + ")");
    }
    EditStep step(EditKind::AddPath, zone);
    step.AddRecord(ZoneChanges::PathPresence{index, true, std::string(name), {}});
    Commit(std::move(step));
    // The path is in place once Commit has applied the step.
    return zone.Paths()[index];
}

void MapDocument::DeletePath(Zone& zone, const AutopilotPath& path) {
    const int index = PathIndex(zone, path);
    EditStep step(EditKind::DeletePath, zone);
    // Name and points are kept, so undoing the removal can put the whole path back.
    step.AddRecord(ZoneChanges::PathPresence{index, false, path.Name(), PointIndices(path)});
    Commit(std::move(step));
}

void MapDocument::RenamePath(Zone& zone, const AutopilotPath& path, std::string_view name) {
    const int index = PathIndex(zone, path);
    // An equal name records nothing.
    if (path.Name() == name) {
        return;
    }
    EditStep step(EditKind::RenamePath, zone);
    step.AddRecord(ZoneChanges::PathRename{index, path.Name(), std::string(name)});
    Commit(std::move(step));
}

void MapDocument::ClearPath(Zone& zone, const AutopilotPath& path) {
    const int index = PathIndex(zone, path);
    if (path.Points().Empty()) {
        return;
    }
    EditStep step(EditKind::ClearPath, zone);
    // One splice from point 0 that takes out every recorded point and puts in none.
    step.AddRecord(ZoneChanges::PointSplice{index, 0, PointIndices(path), {}, path.Name()});
    Commit(std::move(step));
}

PathPoint& MapDocument::InsertPathPoint(Zone& zone, const AutopilotPath& path, int index,
                                        Location& location) {
    const int pathIndex = PathIndex(zone, path);
    // Count itself is allowed and appends the point.
    if (index < 0 || index > path.Points().Count()) {
        throw std::out_of_range("Point index out of range (" + std::to_string(index) + ")");
    }
    // Points are kept as grid indices of the path's own zone, so a location of another zone is
    // rejected.
    if (&location.ParentZone() != &zone) {
        throw std::invalid_argument("The location is not one of the zone's");
    }
    EditStep step(EditKind::InsertPoint, zone, location.X(), location.Y());
    step.AddRecord(
        ZoneChanges::PointSplice{pathIndex, index, {}, {GridIndex(location)}, path.Name()});
    Commit(std::move(step));
    return path.Points()[index];
}

void MapDocument::DeletePathPoint(Zone& zone, const AutopilotPath& path, int index) {
    const int pathIndex = PathIndex(zone, path);
    const Location& location = path.Points()[index].Place(); // checks the index
    EditStep step(EditKind::DeletePoint, zone, location.X(), location.Y());
    step.AddRecord(
        ZoneChanges::PointSplice{pathIndex, index, {GridIndex(location)}, {}, path.Name()});
    Commit(std::move(step));
}

void MapDocument::AppendRoute(Zone& zone, const AutopilotPath& path,
                              std::span<Location* const> locations) {
    const int pathIndex = PathIndex(zone, path);
    // The path is checked even when there is nothing to append.
    if (locations.empty()) {
        return;
    }
    std::vector<uint32_t> inserted;
    inserted.reserve(locations.size());
    // Every location is checked before the step is built, so one from another zone throws with
    // nothing changed.
    for (const Location* location : locations) {
        if (&location->ParentZone() != &zone) {
            throw std::invalid_argument("The location is not one of the zone's");
        }
        inserted.push_back(GridIndex(*location));
    }
    const Location& target = *locations.back();
    // The step points at the route's last location.
    EditStep step(EditKind::AppendRoute, zone, target.X(), target.Y());
    // The splice starts at the current point count, so the route goes after the existing points.
    step.AddRecord(ZoneChanges::PointSplice{
        pathIndex, path.Points().Count(), {}, std::move(inserted), path.Name()});
    Commit(std::move(step));
}

} // namespace orvelle
