#pragma once

// A point of an autopilot path: a location of the path's zone, borrowed from its grid.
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

} // namespace orvelle
