#include "edit/MapDocument.h"

#include "model/AutopilotPath.h"
#include "model/Location.h"
#include "model/Zone.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvelle {

namespace {

enum class Direction { Undo, Redo };

uint32_t GridIndex(const Location& location) {
    return static_cast<uint32_t>(Zone::LocationIndex(location.X(), location.Y()));
}

Location& GridLocation(const Zone& zone, uint32_t index) {
    return zone.Locations()[index];
}

void SetText(Location& location, EditStep::TextField field, std::string_view value) {
    switch (field) {
    case EditStep::TextField::Name:
        location.SetName(value);
        break;
    case EditStep::TextField::Clan:
        location.SetClan(value);
        break;
    case EditStep::TextField::Notes:
        location.SetNotes(value);
        break;
    }
}

EditStep::TextField TextFieldOf(EditKind kind) {
    switch (kind) {
    case EditKind::Clan:
        return EditStep::TextField::Clan;
    case EditKind::Notes:
        return EditStep::TextField::Notes;
    default:
        return EditStep::TextField::Name;
    }
}

const std::string& TextOf(const Location& location, EditStep::TextField field) {
    switch (field) {
    case EditStep::TextField::Clan:
        return location.Clan();
    case EditStep::TextField::Notes:
        return location.Notes();
    default:
        return location.Name();
    }
}

std::vector<uint32_t> PointIndices(const AutopilotPath& path) {
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(path.Points().Count()));
    for (const PathPoint& point : path.Points()) {
        indices.push_back(GridIndex(point.Place()));
    }
    return indices;
}

// Replaces count points from at on by points for the grid indices; the removals go from the
// last point backwards, as clearing a list does.
void Splice(const Zone& zone, int path, int at, std::size_t count,
            const std::vector<uint32_t>& insert) {
    PathPointList& points = zone.Paths()[path].Points();
    for (int k = at + static_cast<int>(count) - 1; k >= at; --k) {
        points.Delete(k);
    }
    for (std::size_t i = 0; i < insert.size(); ++i) {
        points.Insert(at + static_cast<int>(i),
                      std::make_unique<PathPoint>(GridLocation(zone, insert[i])));
    }
}

// Points are added before the path joins the list, as the reader does, so the list reports the
// path once.
void PutPath(const Zone& zone, const EditStep::PathPresence& presence) {
    auto path = std::make_unique<AutopilotPath>(presence.name);
    for (const uint32_t index : presence.points) {
        path->Points().Add(std::make_unique<PathPoint>(GridLocation(zone, index)));
    }
    zone.Paths().Insert(presence.path, std::move(path));
}

void ApplyRecord(const Zone& zone, const EditStep::Record& record, Direction direction) {
    const bool redo = direction == Direction::Redo;
    if (const auto* text = std::get_if<EditStep::TextChange>(&record)) {
        SetText(GridLocation(zone, text->index), text->field, redo ? text->after : text->before);
    } else if (const auto* splice = std::get_if<EditStep::PointSplice>(&record)) {
        if (redo) {
            Splice(zone, splice->path, splice->at, splice->removed.size(), splice->inserted);
        } else {
            Splice(zone, splice->path, splice->at, splice->inserted.size(), splice->removed);
        }
    } else if (const auto* presence = std::get_if<EditStep::PathPresence>(&record)) {
        if (presence->added == redo) {
            PutPath(zone, *presence);
        } else {
            zone.Paths().Delete(presence->path);
        }
    } else if (const auto* rename = std::get_if<EditStep::PathRename>(&record)) {
        zone.Paths()[rename->path].SetName(redo ? rename->after : rename->before);
    }
}

void Apply(const EditStep& step, Direction direction) {
    const Zone& zone = step.StepZone();
    const auto& records = step.Records();
    if (direction == Direction::Redo) {
        for (std::size_t i = 0; i < step.FieldCount(); ++i) {
            const EditStep::FieldChange& change = step.Field(i);
            GridLocation(zone, change.index).RestoreFields(change.after);
        }
        for (const EditStep::Record& record : records) {
            ApplyRecord(zone, record, direction);
        }
        return;
    }
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        ApplyRecord(zone, *record, direction);
    }
    for (std::size_t i = step.FieldCount(); i-- > 0;) {
        const EditStep::FieldChange& change = step.Field(i);
        GridLocation(zone, change.index).RestoreFields(change.before);
    }
}

// The point to select once a splice was applied: the last point it put in; after a pure removal
// the point that took the place of the removed ones (or the new last one). Undoing a removal of
// several points selects none of them.
PathPoint* PointAfter(const AutopilotPath& path, const EditStep::PointSplice& splice,
                      Direction direction) {
    const bool redo = direction == Direction::Redo;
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
    return index >= 0 && index < points.Count() ? &points[index] : nullptr;
}

EditTarget TargetAfter(const EditStep& step, Direction direction) {
    EditTarget target;
    Zone& zone = step.StepZone();
    target.zone = &zone;
    if (step.HasLocation()) {
        target.location = zone.LocationAt(step.X(), step.Y());
    }
    if (!IsPathKind(step.Kind())) {
        return target;
    }
    target.selectsPath = true;
    // The path record applied last decides.
    const EditStep::Record* decisive = nullptr;
    for (const EditStep::Record& record : step.Records()) {
        if (!std::holds_alternative<EditStep::TextChange>(record) &&
            (direction == Direction::Redo || decisive == nullptr)) {
            decisive = &record;
        }
    }
    if (decisive == nullptr) {
        return target;
    }
    if (const auto* splice = std::get_if<EditStep::PointSplice>(decisive)) {
        target.path = &zone.Paths()[splice->path];
        target.point = PointAfter(*target.path, *splice, direction);
    } else if (const auto* presence = std::get_if<EditStep::PathPresence>(decisive)) {
        if (presence->added == (direction == Direction::Redo)) {
            target.path = &zone.Paths()[presence->path];
        }
    } else if (const auto* rename = std::get_if<EditStep::PathRename>(decisive)) {
        target.path = &zone.Paths()[rename->path];
    }
    return target;
}

// The eight neighbours whose automatic road forms a road change may recompute.
constexpr int kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

bool IsTextKind(EditKind kind) {
    return kind == EditKind::Name || kind == EditKind::Clan || kind == EditKind::Notes;
}

// Marks the document as busy undoing or redoing, however that ends.
class ApplyGuard {
public:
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
    LoadMapFile(fileName, map_, onMessage);
    ResetHistory();
}

void MapDocument::ResetHistory() {
    history_.Clear();
    typing_ = false;
    groupStarted_ = false;
    Changed();
}

void MapDocument::MarkSaved() {
    MarkSaved(history_.State());
}

void MapDocument::MarkSaved(uint64_t state) {
    history_.MarkClean(state);
    // Typing after a save is a change of the saved text, not more of the step before it.
    typing_ = false;
    Changed();
}

void MapDocument::MarkUnsaved() {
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
    return Travel(true);
}

std::optional<EditTarget> MapDocument::Redo() {
    return Travel(false);
}

std::optional<EditTarget> MapDocument::Travel(bool back) {
    const EditStep* step = back ? history_.UndoStep() : history_.RedoStep();
    if (step == nullptr) {
        return std::nullopt;
    }
    const Direction direction = back ? Direction::Undo : Direction::Redo;
    typing_ = false;
    groupStarted_ = false;
    const ApplyGuard guard(applying_);
    Apply(*step, direction);
    if (back) {
        history_.MoveBack();
    } else {
        history_.MoveForward();
    }
    Changed();
    return TargetAfter(*step, direction);
}

void MapDocument::BeginGroup() noexcept {
    if (groupDepth_++ == 0) {
        groupStarted_ = false;
        typing_ = false;
    }
}

void MapDocument::EndGroup() noexcept {
    if (groupDepth_ > 0 && --groupDepth_ == 0) {
        groupStarted_ = false;
    }
}

void MapDocument::CheckNotApplying() const {
    if (applying_) {
        throw std::logic_error("A map edit while a step is undone or redone");
    }
}

void MapDocument::Commit(EditStep step) {
    const EditKind kind = step.Kind();
    EditStep* top = history_.Top();
    const bool intoGroup =
        groupDepth_ > 0 && groupStarted_ && top != nullptr && &top->StepZone() == &step.StepZone();
    const bool moreTyping = groupDepth_ == 0 && typing_ && top != nullptr && top->Kind() == kind &&
                            &top->StepZone() == &step.StepZone() && top->X() == step.X() &&
                            top->Y() == step.Y();
    bool open = true;
    if (intoGroup || moreTyping) {
        top->Absorb(std::move(step));
        // A step typed or grouped back to nothing is gone; the one below it is closed.
        open = history_.TopChanged();
    } else {
        history_.Push(std::move(step));
    }
    groupStarted_ = groupDepth_ > 0 && open;
    typing_ = groupDepth_ == 0 && open && IsTextKind(kind);
    Changed();
}

// --- Location edits ---

template <typename Change>
void MapDocument::EditFields(Location& location, EditKind kind, bool withNeighbours,
                             Change change) {
    CheckZone(location.ParentZone());
    const Zone& zone = location.ParentZone();
    std::array<Location*, 9> touched{&location};
    std::size_t count = 1;
    if (withNeighbours) {
        for (int d = 0; d < 8; ++d) {
            if (Location* n = zone.LocationAt(location.X() + kNeighbourDx[d],
                                              location.Y() + kNeighbourDy[d])) {
                touched[count++] = n;
            }
        }
    }
    std::array<LocationFields, 9> before;
    for (std::size_t i = 0; i < count; ++i) {
        before[i] = touched[i]->Fields();
    }
    change(location);
    EditStep step(kind, location.ParentZone(), location.X(), location.Y());
    for (std::size_t i = 0; i < count; ++i) {
        const LocationFields after = touched[i]->Fields();
        if (!(after == before[i])) {
            step.AddField({GridIndex(*touched[i]), before[i], after});
        }
    }
    if (step.FieldCount() > 0) {
        Commit(std::move(step));
    }
}

void MapDocument::SetUnique(Location& location, bool value) {
    EditFields(location, EditKind::Unique, Location::kSelfOnly,
               [value](Location& l) { l.SetUnique(value); });
}

void MapDocument::SetLocked(Location& location, bool value) {
    EditFields(location, EditKind::Locked, Location::kSelfOnly,
               [value](Location& l) { l.SetLocked(value); });
}

void MapDocument::SetDome(Location& location, bool value) {
    EditFields(location, EditKind::Dome, Location::kSelfOnly,
               [value](Location& l) { l.SetDome(value); });
}

void MapDocument::SetQuest(Location& location, bool value) {
    EditFields(location, EditKind::Quest, Location::kSelfOnly,
               [value](Location& l) { l.SetQuest(value); });
}

void MapDocument::SetProtected(Location& location, bool value) {
    EditFields(location, EditKind::Protected, Location::kSelfOnly,
               [value](Location& l) { l.SetProtected(value); });
}

void MapDocument::SetHasTpk(Location& location, bool value) {
    EditFields(location, EditKind::HasTpk, Location::kSelfOnly,
               [value](Location& l) { l.SetHasTpk(value); });
}

void MapDocument::SetExportMark(Location& location, bool value) {
    EditFields(location, EditKind::ExportMark, Location::kSelfOnly,
               [value](Location& l) { l.SetExportMark(value); });
}

void MapDocument::SetRadiation(Location& location, int16_t value) {
    EditFields(location, EditKind::Radiation, Location::kSelfOnly,
               [value](Location& l) { l.SetRadiation(value); });
}

void MapDocument::SetMonsterLevel(Location& location, int16_t value) {
    EditFields(location, EditKind::MonsterLevel, Location::kSelfOnly,
               [value](Location& l) { l.SetMonsterLevel(value); });
}

void MapDocument::SetMonsters(Location& location, uint16_t value) {
    EditFields(location, EditKind::Monsters, Location::kSelfOnly,
               [value](Location& l) { l.SetMonsters(value); });
}

void MapDocument::SetSign(Location& location, uint8_t value) {
    EditFields(location, EditKind::Sign, Location::kSelfOnly,
               [value](Location& l) { l.SetSign(value); });
}

void MapDocument::SetRoadType(Location& location, uint8_t value) {
    EditFields(location, EditKind::RoadType, Location::kWithNeighbours,
               [value](Location& l) { l.SetRoadType(value); });
}

void MapDocument::SetRoadForm(Location& location, uint8_t value) {
    EditFields(location, EditKind::RoadForm, Location::kWithNeighbours,
               [value](Location& l) { l.SetRoadForm(value); });
}

void MapDocument::SetAutoRoadForm(Location& location, bool value) {
    EditFields(location, EditKind::AutoRoadForm, Location::kWithNeighbours,
               [value](Location& l) { l.SetAutoRoadForm(value); });
}

void MapDocument::EditText(Location& location, EditKind kind, std::string_view value) {
    CheckZone(location.ParentZone());
    const EditStep::TextField field = TextFieldOf(kind);
    const std::string& current = TextOf(location, field);
    if (current == value) {
        return;
    }
    EditStep step(kind, location.ParentZone(), location.X(), location.Y());
    step.AddText({GridIndex(location), field, current, std::string(value)});
    SetText(location, field, value);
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

// --- Path edits ---

void MapDocument::CheckZone(const Zone& zone) const {
    CheckNotApplying();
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
    if (index < 0 || index > zone.Paths().Count()) {
        throw std::out_of_range("Path index out of range (" + std::to_string(index) + ")");
    }
    EditStep step(EditKind::AddPath, zone);
    EditStep::PathPresence presence{index, true, std::string(name), {}};
    PutPath(zone, presence);
    step.AddRecord(std::move(presence));
    Commit(std::move(step));
    return zone.Paths()[index];
}

void MapDocument::DeletePath(Zone& zone, const AutopilotPath& path) {
    const int index = PathIndex(zone, path);
    EditStep step(EditKind::DeletePath, zone);
    step.AddRecord(EditStep::PathPresence{index, false, path.Name(), PointIndices(path)});
    zone.Paths().Delete(index);
    Commit(std::move(step));
}

void MapDocument::RenamePath(Zone& zone, const AutopilotPath& path, std::string_view name) {
    const int index = PathIndex(zone, path);
    if (path.Name() == name) {
        return;
    }
    EditStep step(EditKind::RenamePath, zone);
    step.AddRecord(EditStep::PathRename{index, path.Name(), std::string(name)});
    zone.Paths()[index].SetName(name);
    Commit(std::move(step));
}

void MapDocument::ClearPath(Zone& zone, const AutopilotPath& path) {
    const int index = PathIndex(zone, path);
    if (path.Points().Empty()) {
        return;
    }
    EditStep step(EditKind::ClearPath, zone);
    EditStep::PointSplice splice{index, 0, PointIndices(path), {}, path.Name()};
    Splice(zone, index, 0, splice.removed.size(), {});
    step.AddRecord(std::move(splice));
    Commit(std::move(step));
}

PathPoint& MapDocument::InsertPathPoint(Zone& zone, const AutopilotPath& path, int index,
                                        Location& location) {
    const int pathIndex = PathIndex(zone, path);
    if (index < 0 || index > path.Points().Count()) {
        throw std::out_of_range("Point index out of range (" + std::to_string(index) + ")");
    }
    if (&location.ParentZone() != &zone) {
        throw std::invalid_argument("The location is not one of the zone's");
    }
    EditStep step(EditKind::InsertPoint, zone, location.X(), location.Y());
    EditStep::PointSplice splice{pathIndex, index, {}, {GridIndex(location)}, path.Name()};
    Splice(zone, pathIndex, index, 0, splice.inserted);
    step.AddRecord(std::move(splice));
    Commit(std::move(step));
    return path.Points()[index];
}

void MapDocument::DeletePathPoint(Zone& zone, const AutopilotPath& path, int index) {
    const int pathIndex = PathIndex(zone, path);
    const Location& location = path.Points()[index].Place(); // checks the index
    EditStep step(EditKind::DeletePoint, zone, location.X(), location.Y());
    EditStep::PointSplice splice{pathIndex, index, {GridIndex(location)}, {}, path.Name()};
    Splice(zone, pathIndex, index, 1, {});
    step.AddRecord(std::move(splice));
    Commit(std::move(step));
}

void MapDocument::AppendRoute(Zone& zone, const AutopilotPath& path,
                              std::span<Location* const> locations) {
    const int pathIndex = PathIndex(zone, path);
    if (locations.empty()) {
        return;
    }
    std::vector<uint32_t> inserted;
    inserted.reserve(locations.size());
    for (const Location* location : locations) {
        if (&location->ParentZone() != &zone) {
            throw std::invalid_argument("The location is not one of the zone's");
        }
        inserted.push_back(GridIndex(*location));
    }
    const Location& target = *locations.back();
    EditStep step(EditKind::AppendRoute, zone, target.X(), target.Y());
    EditStep::PointSplice splice{
        pathIndex, path.Points().Count(), {}, std::move(inserted), path.Name()};
    Splice(zone, pathIndex, splice.at, 0, splice.inserted);
    step.AddRecord(std::move(splice));
    Commit(std::move(step));
}

} // namespace orvelle
