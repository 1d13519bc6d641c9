#pragma once

#include "model/Event.h"
#include "model/TqOwnedList.h"

#include <memory>
#include <string>
#include <string_view>

// Autopilot paths of a zone: a path owns its points, each naming a location of the zone (not
// owned); the zone's path list owns the paths. Point changes travel up: point list, path, path
// list, zone.
namespace orvelle {

class TqLocation;

class TqPathPoint {
public:
    explicit TqPathPoint(TqLocation& location) noexcept : location_(&location) {}
    TqPathPoint(const TqPathPoint&) = delete;
    TqPathPoint& operator=(const TqPathPoint&) = delete;

    TqLocation& Location() const noexcept { return *location_; }

private:
    TqLocation* location_;
};

class TqPathPointList : public TqOwnedList<TqPathPoint, TqPathPointList> {
public:
    TqPathPointList() = default;
    ~TqPathPointList() { Clear(); }

    using TqOwnedList::Add;
    using TqOwnedList::Insert;
};

// Red, green, blue and alpha, each 0..1.
struct TqPathColor {
    float Red = 1;
    float Green = 0;
    float Blue = 0;
    float Alpha = 1;

    bool operator==(const TqPathColor&) const = default;
};

class TqPath {
public:
    // Raised whenever the point list changes; bound by the path list holding the path.
    Event<TqPath&> OnChange;

    explicit TqPath(std::string_view name);
    TqPath(const TqPath&) = delete;
    TqPath& operator=(const TqPath&) = delete;
    ~TqPath();

    TqPathPointList& Points() const noexcept { return *points_; }
    const std::string& Name() const noexcept { return name_; }
    // Opaque red unless the path is the selected one.
    const TqPathColor& Color() const noexcept { return color_; }

    // Grid steps from the first point to the last; a diagonal step counts as one.
    int Steps() const;
    // Seconds of travel from the first point to the last.
    int Duration() const;
    // Appends "X,Y" and CR LF per point to the text (the clipboard form).
    void PointsText(std::string& text) const;

    // The point list's change handler.
    void PointsChanged(TqPathPointList& sender);

private:
    std::unique_ptr<TqPathPointList> points_;
    std::string name_;
    TqPathColor color_;
};

class TqPathList : public TqOwnedList<TqPath, TqPathList> {
public:
    TqPathList() = default;
    ~TqPathList() { Clear(); }

    // Both bind the path's OnChange to PathChanged first.
    int Add(std::unique_ptr<TqPath> path);
    void Insert(int index, std::unique_ptr<TqPath> path);

    // A held path's change handler.
    void PathChanged(TqPath& sender);
};

// Seconds for the straight leg between two locations of one zone: the start does not count, the
// end does.
int SegmentTime(const TqLocation& from, const TqLocation& to);

} // namespace orvelle
