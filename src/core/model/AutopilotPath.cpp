/*
 * Builds and tears down paths, totals their steps and times, writes the clipboard text and renames
 * them. A path relays its point list's changed signal as its own through a connection made in the
 * constructor. Steps and Duration walk consecutive points; Duration sums SegmentTime, which
 * samples the grid cells along a straight leg and adds their travel times.
 */
#include "core/model/AutopilotPath.h"

#include "core/model/Location.h"
#include "core/model/Zone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvelle {

namespace {

// Nearest integer, halves going to the even neighbour, whatever the floating-point mode.
int RoundHalfEven(double value) {
    // For example, 2.5 gives 2 and 3.5 gives 4, while -2.5 gives -2: floor(-2.5) is -3, and its
    // fraction of 0.5 on an odd result rounds up to -2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<int>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) {
        ++result;
    }
    return result;
}

int ChebyshevDistance(const Location& a, const Location& b) {
    return std::max(std::abs(b.X() - a.X()), std::abs(b.Y() - a.Y()));
}

} // namespace

AutopilotPath::AutopilotPath(std::string_view name)
    : points_(std::make_unique<PathPointList>()),
      pointsConnection_(points_->changed.Connect([this](PathPointList&) { changed(*this); })),
      name_(name) {}

AutopilotPath::~AutopilotPath() {
    // The points go first and report one by one while the path is still whole.
    points_->Clear();
}

int AutopilotPath::Steps() const {
    int steps = 0;
    // A path with fewer than two points has 0 steps.
    for (int i = 1; i < points_->Count(); ++i) {
        steps += ChebyshevDistance((*points_)[i - 1].Place(), (*points_)[i].Place());
    }
    return steps;
}

int AutopilotPath::Duration() const {
    int seconds = 0;
    for (int i = 1; i < points_->Count(); ++i) {
        seconds += SegmentTime((*points_)[i - 1].Place(), (*points_)[i].Place());
    }
    return seconds;
}

void AutopilotPath::PointsText(std::string& text) const {
    for (const PathPoint& point : *points_) {
        text += std::to_string(point.Place().X());
        text += ',';
        text += std::to_string(point.Place().Y());
        text += "\r\n";
    }
}

void AutopilotPath::SetName(std::string_view name) {
    if (name_ == name) {
        return;
    }
    name_ = name;
    changed(*this);
}

int SegmentTime(const Location& from, const Location& to) {
    const int n = ChebyshevDistance(from, to);
    if (n == 0) {
        return 0;
    }
    // Each of the n samples moves at most one cell on each axis. For example, from (0,0) to (4,2)
    // n is 4 and sy is 0.5, so the cells are (1,0), (2,1), (3,2) and (4,2). Cells where the zone
    // has no location add nothing.
    const double sx = static_cast<double>(to.X() - from.X()) / n;
    const double sy = static_cast<double>(to.Y() - from.Y()) / n;
    const Zone& zone = from.ParentZone();
    int seconds = 0;
    for (int i = 1; i <= n; ++i) {
        const int x = RoundHalfEven(from.X() + i * sx);
        const int y = RoundHalfEven(from.Y() + i * sy);
        if (const Location* location = zone.LocationAt(x, y)) {
            seconds += location->TravelTime();
        }
    }
    return seconds;
}

} // namespace orvelle
