#pragma once

// What the user should see after a step was undone or redone: its zone, its location, and for a
// step on paths the path and point to select then. Everything is borrowed from the document's
// map and valid until its next change.
namespace orvelle {

class Location;
class AutopilotPath;
class PathPoint;
class Zone;

struct EditTarget {
    // None for a step about the whole map (a merge): the view keeps its zone.
    Zone* zone = nullptr;
    // The location the step was about; none for a step on a whole path.
    Location* location = nullptr;
    // Set for steps on paths: select path and point (either may be none). Otherwise the path
    // selection is not the step's business.
    bool selectsPath = false;
    AutopilotPath* path = nullptr;
    PathPoint* point = nullptr;
};

} // namespace orvelle
