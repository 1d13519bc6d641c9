#pragma once

#include "core/edit/EditHistory.h"
#include "core/edit/EditTarget.h"
#include "core/mapfile/MapFile.h"
#include "core/merge/MergeEntry.h"
#include "core/model/Map.h"
#include "core/model/Notifier.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The map being edited: owns the map and its undo history, and is the one way in which the
// program changes map content. Every edit below is one undoable step (or part of the open group,
// or more typing of the step before); equal values change nothing and record nothing. Whether the
// map has unsaved changes is decided here alone: it follows the history's clean state, set by a
// load and by a successful full save.
//
// What listeners may rely on: an edit, undo or redo first settles the history (the step is
// recorded, or the position moved over it), then applies the step through the model's setters, so
// the model raises its events (locations, paths) as for any change and the view and the pages
// follow edits, undo and redo alike; then historyChanged is raised once. Whoever hears a model
// event during the step already reads the state after it from the document: Modified(), State(),
// the undo and redo labels. Nobody may edit the map then (std::logic_error).
namespace orvelle {

class Location;
class AutopilotPath;
class MergeReport;
class PathPoint;
class Zone;

class MapDocument {
public:
    // Raised once after every edit, undo and redo (once the step is applied), load and change of
    // the clean state: whatever shows Modified(), the undo and redo labels or their availability
    // follows it.
    Notifier<MapDocument&> historyChanged;

    // The history keeps to historyBytes (64 MiB by default), dropping its oldest steps.
    explicit MapDocument(std::size_t historyBytes = EditHistory::kDefaultMaxBytes);
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;
    ~MapDocument();

    // The map, to read and to point views at; its content changes only through the edits below.
    Map& EditedMap() noexcept { return map_; }
    const Map& EditedMap() const noexcept { return map_; }
    const EditHistory& History() const noexcept { return history_; }

    // --- Files and state ---

    // Reads the file into the map (see LoadMapFile); on success the history starts afresh and
    // the map is clean. On an error nothing changes.
    void Load(const std::filesystem::path& fileName, const MapMessageHandler& onMessage = {});
    // For a map filled outside the history (generated, read by other means): starts the history
    // afresh with the map clean.
    void ResetHistory();
    bool Modified() const noexcept { return !history_.AtCleanState(); }
    // Names the current state; a save written from a snapshot passes it to MarkSaved.
    uint64_t State() const noexcept { return history_.State(); }
    // After a successful full save (not an export): the saved state is the clean one.
    void MarkSaved();
    void MarkSaved(uint64_t state);
    // The map differs from its file in a way no undo can take back (a recovered copy was read):
    // it stays modified until the next save.
    void MarkUnsaved();
    // A deep copy of the map for writing on another thread while editing goes on here.
    std::unique_ptr<Map> Snapshot() const { return map_.Copy(); }
    // The same into a map that held an earlier snapshot, or blank zones made ahead on the worker
    // (as many as the map has): reusing their memory keeps the cost on this thread to copying.
    // An autosave that keeps its copy between runs stays well within 50 ms for 16 zones, where a
    // fresh copy first pays for the memory it takes from the system (see the model benchmark).
    void SnapshotInto(Map& copy) const { map_.CopyInto(copy); }

    // --- Undo and redo ---

    bool CanUndo() const noexcept { return history_.UndoStep() != nullptr; }
    bool CanRedo() const noexcept { return history_.RedoStep() != nullptr; }
    // The label of the step that Undo or Redo would take (UTF-8, see EditStep::label); empty
    // when there is none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Puts back exactly what the step changed and says what to show; none when there was
    // nothing to do. A view that has a path of the step's zone selected must let go of it first
    // when the step removes paths (UndoInView does all of this for a view).
    std::optional<EditTarget> Undo();
    std::optional<EditTarget> Redo();
    // Undo or Redo, by the direction.
    std::optional<EditTarget> Travel(EditDirection direction);

    // Typing into a name, clan or notes field makes one step per field and location for as long
    // as nothing else comes between; this ends the step at once (the field lost the focus).
    void EndTyping() noexcept { typing_ = false; }

    // Edits between BeginGroup and the matching EndGroup make one step, labelled after the first
    // of them. Groups nest; the outermost decides. The edits must lie in one zone: an edit in
    // another starts a step of its own.
    void BeginGroup() noexcept;
    void EndGroup() noexcept;
    class Group {
    public:
        explicit Group(MapDocument& document) noexcept : document_(document) {
            document_.BeginGroup();
        }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        ~Group() { document_.EndGroup(); }

    private:
        MapDocument& document_;
    };

    // --- Edits of a location (of a zone of this map) ---

    // One step named after the flag ("купол [12/-40]").
    void SetFlag(Location& location, LocationFlag flag, bool value);
    void SetRadiation(Location& location, int16_t value);
    void SetMonsterLevel(Location& location, int16_t value);
    // Bit n stands for monster kind n.
    void SetMonsters(Location& location, uint16_t value);
    void SetSign(Location& location, uint8_t value);
    // The three road edits record the automatic forms they recompute around the location too.
    void SetRoadType(Location& location, uint8_t value);
    // Ignored while the form is automatic, as the model does.
    void SetRoadForm(Location& location, uint8_t value);
    void SetAutoRoadForm(Location& location, bool value);
    // Texts are Windows-1251, as in the model; consecutive edits of one field merge (EndTyping).
    void SetName(Location& location, std::string_view value);
    void SetClan(Location& location, std::string_view value);
    void SetNotes(Location& location, std::string_view value);

    // --- Merging another map ---

    // Merges their map (read elsewhere; it is not changed) into this one by the merge rules
    // (merge/MergeRules.h) as one step labelled "объединение с <source>", and returns the report
    // (naming the source), which the document keeps as LastMerge(). A merge that changes nothing
    // records no step. The step holds everything it changed, the zones it added whole, and the
    // report; it counts against the history's bound.
    const MergeReport& Merge(const Map& theirs, std::string_view source);
    // The report of the last merge; none before one and after Load or ResetHistory, which free
    // it (re-read it on historyChanged). Its entries name my zones and places; InEffect() is false
    // while the merge is undone. Steps of this document change it (the choices), nothing else.
    const MergeReport* LastMerge() const noexcept { return report_.get(); }
    // Settles the open conflict at the entry of LastMerge() as one step: Mine keeps the location
    // as it is ("мои данные [X/Y]"), Theirs takes their whole observed data for it, my
    // annotations staying ("их данные [X/Y]"), with the road forms around it worked out again.
    // Undo reopens the conflict. std::logic_error when no merge is in effect or the entry is no
    // open conflict, std::out_of_range for no entry, std::invalid_argument for MergeChoice::Open.
    void ResolveConflict(std::size_t entry, MergeChoice choice);
    // Every conflict still open, one way, as one step ("... во всех конфликтах"); nothing when
    // none is open.
    void ResolveAllConflicts(MergeChoice choice);

    // --- Edits of the autopilot paths of a zone of this map ---
    // A path passed must be one of the zone's; indices must be in range (std::out_of_range).

    // A new empty path at the index (0..count), returned.
    AutopilotPath& AddPath(Zone& zone, int index, std::string_view name);
    // Frees the path: nothing may point to it any more (a view lets go of it first).
    void DeletePath(Zone& zone, const AutopilotPath& path);
    void RenamePath(Zone& zone, const AutopilotPath& path, std::string_view name);
    void ClearPath(Zone& zone, const AutopilotPath& path);
    // A point for the location (of the zone) at the index (0..count of points), returned.
    PathPoint& InsertPathPoint(Zone& zone, const AutopilotPath& path, int index,
                               Location& location);
    void DeletePathPoint(Zone& zone, const AutopilotPath& path, int index);
    // Appends a found route's points in one step; nothing for no locations.
    void AppendRoute(Zone& zone, const AutopilotPath& path, std::span<Location* const> locations);

private:
    // Records and applies the change of the location's plain fields that `change` makes to a
    // copy of them, with the road forms it recomputes around the location.
    template <typename Change> void EditFields(Location& location, EditStep step, Change change);
    void EditText(Location& location, EditKind kind, std::string_view value);
    int PathIndex(Zone& zone, const AutopilotPath& path) const;
    // Every edit checks both first: its zone is one of the map's, and no step is being undone or
    // redone (a listener editing then is a fault).
    void CheckZone(const Zone& zone) const;
    void CheckNotApplying() const;
    // The entry of the last merge, an open conflict in a zone of this map; throws otherwise.
    const MergeEntry& OpenConflict(std::size_t entry) const;
    // Records the step (as a new one, into the open group's, or as more typing), applies it and
    // tells historyChanged.
    void Commit(EditStep step);
    void Changed() { historyChanged(*this); }

    Map map_;
    EditHistory history_;
    std::shared_ptr<MergeReport> report_;
    // The newest step takes in more typing of its kind on its location.
    bool typing_ = false;
    bool applying_ = false;
    int groupDepth_ = 0;
    // The open group has made its step, the newest one.
    bool groupStarted_ = false;
};

} // namespace orvelle
