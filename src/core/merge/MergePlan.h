#pragma once

#include "core/merge/LocationMerge.h"
#include "core/merge/MergeReport.h"

#include <memory>
#include <vector>

// What merging their map into mine is to change in mine, decided by the merge rules
// (MergeRules.h) before anything changes: the new data of my locations, the paths and portal ways
// to add to my zones, the zones of theirs to add, and the report for the user. The edit layer
// turns a plan into one undoable step.
namespace orvelle {

class AutopilotPath;
class Location;
class Map;
class PortalWay;
class Zone;

// The changes for one zone of mine.
struct ZoneMerge {
    Zone* zone = nullptr;
    // Locations whose data is to change, in grid order.
    std::vector<LocationMerge> locations;
    // Paths of theirs to add at the end of the zone's list (their points stand for the
    // locations at the same places of my zone).
    std::vector<const AutopilotPath*> paths;
    // Portal ways of theirs made for this zone, to add at the end of its list; their targets lie
    // in my zones or in the zones added.
    std::vector<std::unique_ptr<PortalWay>> ways;
};

struct MergePlan {
    // The zones of mine with anything to change, in map order.
    std::vector<ZoneMerge> zones;
    // Copies of their zones that mine lacks, made for my map with their paths and portal ways,
    // to add at the end of its list.
    std::vector<std::unique_ptr<Zone>> addedZones;
    std::shared_ptr<MergeReport> report;
};

// Decides the merge of their map into mine. Mine is not changed (the zones added are made for it
// but not added); the plan borrows texts and paths from their map, which must outlive it.
MergePlan PlanMerge(Map& mine, const Map& theirs);

// What "Их" makes of a location of mine in conflict: their observed data, with my annotations.
// The plan borrows the texts of `theirs`.
LocationMerge TakeTheirObservedData(const Location& mine, const ObservedData& theirs);

} // namespace orvelle
