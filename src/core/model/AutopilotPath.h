#pragma once

#include "model/Event.h"
#include "model/OwnedList.h"

#include <memory>
#include <string>
#include <string_view>

// Autopilot paths of a zone: a path owns its points, each naming a location of the zone (not
// owned); the zone's path list owns the paths. Point and name changes travel up: point list,
// path, path list, zone.
namespace orvelle {

class Location;

class PathPoint {
public:
    explicit PathPoint(Location& location) noexcept : location_(&location) {}
    PathPoint(const PathPoint&) = delete;
    PathPoint& operator=(const PathPoint&) = delete;

    Location& Place() const noexcept { return *location_; }

private:
    Location* location_;
};

class PathPointList : public OwnedList<PathPoint, PathPointList> {
public:
    PathPointList() = default;
    ~PathPointList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Insert;
};

// Red, green, blue and alpha, each 0..1.
struct PathColor {
    float red = 1;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    bool operator==(const PathColor&) const = default;
};

class AutopilotPath {
public:
    // Raised whenever the point list or the name changes; bound by the path list holding the path.
    Event<AutopilotPath&> onChange;

    explicit AutopilotPath(std::string_view name);
    AutopilotPath(const AutopilotPath&) = delete;
    AutopilotPath& operator=(const AutopilotPath&) = delete;
    ~AutopilotPath();

    PathPointList& Points() const noexcept { return *points_; }
    const std::string& Name() const noexcept { return name_; }
    // Opaque red unless the path is the selected one.
    const PathColor& Color() const noexcept { return color_; }

    // Grid steps from the first point to the last; a diagonal step counts as one.
    int Steps() const;
    // Seconds of travel from the first point to the last.
    int Duration() const;
    // Appends "X,Y" and CR LF per point to the text (the clipboard form).
    void PointsText(std::string& text) const;

    // Raises OnChange when the name differs.
    void SetName(std::string_view name);

    // The point list's change handler.
    void PointsChanged(PathPointList& sender);

private:
    std::unique_ptr<PathPointList> points_;
    std::string name_;
    PathColor color_;
};

class AutopilotPathList : public OwnedList<AutopilotPath, AutopilotPathList> {
public:
    AutopilotPathList() = default;
    ~AutopilotPathList() { Clear(); }

    // Both bind the path's OnChange to PathChanged first.
    int Add(std::unique_ptr<AutopilotPath> path);
    void Insert(int index, std::unique_ptr<AutopilotPath> path);

    // A held path's change handler.
    void PathChanged(AutopilotPath& sender);
};

// Seconds for the straight leg between two locations of one zone: the start does not count, the
// end does.
int SegmentTime(const Location& from, const Location& to);

} // namespace orvelle
