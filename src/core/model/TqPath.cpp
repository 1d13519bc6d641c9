/*
 * Each path binds its point list to itself and each path list binds its paths to itself, so a
 * point change climbs to the zone. Steps and Duration walk consecutive point pairs, and a leg's
 * time is summed over the cells of a rounded straight line.
 */
#include "model/TqPath.h"

#include "model/TqLocation.h"
#include "model/TqZone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvelle {

namespace {

// Nearest integer, halves going to the even neighbour, whatever the floating-point mode.
int RoundHalfEven(double value) {
    // Works from the floor instead of std::round, so the tie rule is fixed: 2.5 gives 2, 3.5 gives
    // 4, and -0.5 (floor -1, fraction 0.5, odd) gives 0.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<int>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) {
        ++result;
    }
    return result;
}

int ChebyshevDistance(const TqLocation& a, const TqLocation& b) {
    return std::max(std::abs(b.X() - a.X()), std::abs(b.Y() - a.Y()));
}

} // namespace

TqPath::TqPath(std::string_view name) : points_(std::make_unique<TqPathPointList>()), name_(name) {
    // Bound here so that every later addition or removal of a point reaches PointsChanged.
    points_->OnChange = Event<TqPathPointList&>::Bind<&TqPath::PointsChanged>(this);
}

TqPath::~TqPath() {
    // The points go first and report one by one while the path is still whole.
    points_->Clear();
}

void TqPath::PointsChanged(TqPathPointList&) {
    OnChange(*this);
}

int TqPath::Steps() const {
    int steps = 0;
    // A path of fewer than two points has 0 steps.
    for (int i = 1; i < points_->Count(); ++i) {
        steps += ChebyshevDistance((*points_)[i - 1].Location(), (*points_)[i].Location());
    }
    return steps;
}

int TqPath::Duration() const {
    int seconds = 0;
    for (int i = 1; i < points_->Count(); ++i) {
        seconds += SegmentTime((*points_)[i - 1].Location(), (*points_)[i].Location());
    }
    return seconds;
}

void TqPath::PointsText(std::string& text) const {
    for (const TqPathPoint& point : *points_) {
        text += std::to_string(point.Location().X());
        text += ',';
        text += std::to_string(point.Location().Y());
        text += "\r\n";
    }
}

int TqPathList::Add(std::unique_ptr<TqPath> path) {
    if (path) {
        // Bound before the base list takes the path, so its first change already reaches this
        // list; a missing path is left to the base Add.
        path->OnChange = Event<TqPath&>::Bind<&TqPathList::PathChanged>(this);
    }
    return TqOwnedList::Add(std::move(path));
}

void TqPathList::Insert(int index, std::unique_ptr<TqPath> path) {
    // A path refused for its index must not report to this list while it is freed.
    CheckInsertIndex(index);
    if (path) {
        path->OnChange = Event<TqPath&>::Bind<&TqPathList::PathChanged>(this);
    }
    TqOwnedList::Insert(index, std::move(path));
}

void TqPathList::PathChanged(TqPath&) {
    OnChange(*this);
}

int SegmentTime(const TqLocation& from, const TqLocation& to) {
    // Guards the divisions below: a leg whose ends are the same cell costs nothing.
    const int n = ChebyshevDistance(from, to);
    if (n == 0) {
        return 0;
    }
    const double sx = static_cast<double>(to.X() - from.X()) / n;
    const double sy = static_cast<double>(to.Y() - from.Y()) / n;
    const TqZone& zone = from.Zone();
    int seconds = 0;
    for (int i = 1; i <= n; ++i) {
        // Each step moves one cell on the longer axis and a rounded fraction on the other: (0,0)
        // to (3,1) visits (1,0), (2,1), (3,1).
        const int x = RoundHalfEven(from.X() + i * sx);
        const int y = RoundHalfEven(from.Y() + i * sy);
        // Cells off the grid add no time.
        if (const TqLocation* location = zone.LocationAt(x, y)) {
            seconds += location->TravelTime();
        }
    }
    return seconds;
}

} // namespace orvelle
