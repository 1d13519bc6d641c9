#include "autopilot/AutopilotRoute.h"

#include "autopilot/LocationCost.h"
#include "autopilot/PathFind.h"
#include "model/AutopilotPath.h"
#include "model/Cp1251.h"
#include "model/Location.h"
#include "model/Zone.h"
#include "view/ZoneView.h"

#include <cstdio>
#include <memory>

namespace orvelle {

namespace {

bool OnBorder(const Location& location) {
    return location.X() == Zone::kMinCoord || location.X() == Zone::kMaxCoord ||
           location.Y() == Zone::kMinCoord || location.Y() == Zone::kMaxCoord;
}

// Ends the view's update however the appending ends.
class ViewUpdate {
public:
    explicit ViewUpdate(ZoneView& view) : view_(view) { view_.BeginUpdate(); }
    ViewUpdate(const ViewUpdate&) = delete;
    ViewUpdate& operator=(const ViewUpdate&) = delete;
    ~ViewUpdate() { view_.EndUpdate(); }

private:
    ZoneView& view_;
};

AddPointResult AppendRoute(ZoneView& view, AutopilotPath& path, Location& target,
                           const AutopilotWeights& weights) {
    PathPointList& points = path.Points();
    const Location& last = points.Last()->Place();
    if (OnBorder(target) || OnBorder(last)) {
        return AddPointResult::Refused;
    }
    const Zone* zone = view.CurrentZone();
    const GridRoute route = FindPath(kZoneGridMax, kZoneGridMax, ZoneCell(last), ZoneCell(target),
                                     LocationCostGrid(zone, weights));
    ViewUpdate update(view);
    for (const GridPoint cell : RouteCorners(route)) {
        // The route runs over the zone's grid, so every cell names a location.
        points.Add(std::make_unique<PathPoint>(*ZoneLocation(*zone, cell)));
    }
    view.SetSelectedPathPoint(points.Last());
    return route.empty() ? AddPointResult::Unreachable : AddPointResult::RouteAppended;
}

} // namespace

AddPointResult AddSelectedToPath(ZoneView& view, const AutopilotWeights& weights, ActivePage page,
                                 PointMode mode) {
    AutopilotPath* path = view.SelectedPath();
    Location* selected = view.Selected();
    if (page != ActivePage::Autopilot || path == nullptr || selected == nullptr) {
        return AddPointResult::Refused;
    }
    PathPointList& points = path->Points();
    int index = points.Count();
    if (const PathPoint* point = view.SelectedPathPoint()) {
        if (point->Place().X() == selected->X() && point->Place().Y() == selected->Y()) {
            return AddPointResult::Refused;
        }
        index = points.IndexOf(point) + 1;
    }
    if (mode == PointMode::Route) {
        return points.Empty() ? AddPointResult::Refused
                              : AppendRoute(view, *path, *selected, weights);
    }
    points.Insert(index, std::make_unique<PathPoint>(*selected));
    view.SetSelectedPathPoint(&points[index]);
    return AddPointResult::PointInserted;
}

GridRoute RouteCorners(const GridRoute& route) {
    GridRoute corners;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const GridPoint& before = route[i - 1];
        const GridPoint& here = route[i];
        const GridPoint& after = route[i + 1];
        if (here.x - before.x != after.x - here.x || here.y - before.y != after.y - here.y) {
            corners.push_back(here);
        }
    }
    if (!route.empty()) {
        corners.push_back(route.back());
    }
    return corners;
}

std::string PathSummary(const AutopilotPath& path) {
    const int duration = path.Duration();
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d", duration / 60, duration % 60);
    return path.Name() + "(" + std::to_string(path.Steps()) + Utf8ToCp1251(" локаций, ") + time +
           Utf8ToCp1251(" мин)");
}

} // namespace orvelle
