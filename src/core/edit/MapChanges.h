#pragma once

#include "core/edit/EditDirection.h"
#include "core/edit/ZoneChanges.h"
#include "core/merge/MergeEntry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The part of a step that reaches beyond one zone: changes in several zones, zones and portal ways
// it adds to the map, and the merge report it belongs to (the merge that made the report, or the
// settling of its conflicts). A merge is one such step; so is settling all conflicts at once.
// Zones and ways that the step takes out of the map when undone are kept here, whole, until it is
// redone, so that everything pointing at them stays valid.
namespace orvelle {

class Map;
class MergeReport;
class PortalWay;
class Zone;

class MapChanges {
public:
    explicit MapChanges(Map& map) noexcept;
    MapChanges(const MapChanges&) = delete;
    MapChanges& operator=(const MapChanges&) = delete;
    ~MapChanges();

    // Building: all before the step is applied first.
    void AddZoneChanges(ZoneChanges changes);
    // Appended to the map's zones when applied.
    void AddZone(std::unique_ptr<Zone> zone);
    // Appended to the zone's portal ways when applied.
    void AddWay(Zone& zone, std::unique_ptr<PortalWay> way);
    // The step is the merge that made the report: undone, the merge is out of effect.
    void SetMergedReport(std::shared_ptr<MergeReport> report);
    // The step settles the report's conflict at the entry.
    void AddChoice(std::shared_ptr<MergeReport> report, std::size_t entry, MergeChoice before,
                   MergeChoice after);
    // What the step names (the file merged), in UTF-8.
    void SetSubject(std::string subject) { subject_ = std::move(subject); }

    const std::vector<ZoneChanges>& Zones() const noexcept { return zones_; }
    const std::string& Subject() const noexcept { return subject_; }
    std::size_t FieldCount() const noexcept;
    bool ChangesNothing() const noexcept;
    // Any of the zones' paths come or go.
    bool ChangesPaths() const noexcept;
    // Applying the step in the direction takes the zone out of the map.
    bool TakesOut(const Zone* zone, EditDirection direction) const noexcept;

    // Redo: the zones come first, so that the ways may lead into them; undo the reverse.
    void Apply(EditDirection direction);

    // What the changes hold beyond the object: zone changes, the zones and ways added, and the
    // report of a merge.
    std::size_t HeapBytes() const noexcept;

private:
    struct AddedZone {
        Zone* zone;
        // The zone while the step is undone.
        std::unique_ptr<Zone> held;
        std::size_t bytes;
    };
    struct AddedWay {
        Zone* zone;
        PortalWay* way;
        std::unique_ptr<PortalWay> held;
    };
    struct Choice {
        std::size_t entry;
        MergeChoice before;
        MergeChoice after;
    };

    Map& map_;
    std::vector<ZoneChanges> zones_;
    std::vector<AddedZone> addedZones_;
    std::vector<AddedWay> addedWays_;
    std::shared_ptr<MergeReport> report_;
    bool merged_ = false;
    std::vector<Choice> choices_;
    std::string subject_;
};

} // namespace orvelle
