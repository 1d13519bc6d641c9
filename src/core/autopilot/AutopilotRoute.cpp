#include "autopilot/AutopilotRoute.h"

#include "autopilot/LocationCost.h"
#include "autopilot/PathFind.h"
#include "model/Cp1251.h"
#include "model/TqLocation.h"
#include "model/TqPath.h"
#include "model/TqZone.h"
#include "view/ZoneView.h"

#include <cstdio>
#include <memory>

namespace orvelle {

namespace {

bool OnBorder(const TqLocation& location) {
    return location.X() == TqZone::MinCoord || location.X() == TqZone::MaxCoord ||
           location.Y() == TqZone::MinCoord || location.Y() == TqZone::MaxCoord;
}

// Ends the view's update however the appending ends.
class TViewUpdate {
public:
    explicit TViewUpdate(TqZoneView& view) : view_(view) { view_.BeginUpdate(); }
    TViewUpdate(const TViewUpdate&) = delete;
    TViewUpdate& operator=(const TViewUpdate&) = delete;
    ~TViewUpdate() { view_.EndUpdate(); }

private:
    TqZoneView& view_;
};

TAddPointResult AppendRoute(TqZoneView& view, TqPath& path, TqLocation& target,
                            const AutopilotWeights& weights) {
    TqPathPointList& points = path.Points();
    const TqLocation& last = points.Last()->Location();
    if (OnBorder(target) || OnBorder(last)) {
        return TAddPointResult::Refused;
    }
    const TqZone* zone = view.Zone();
    const TPath route = FindPath(ZoneGridMax, ZoneGridMax, ZoneCell(last), ZoneCell(target),
                                 TLocationCost(zone, weights));
    TViewUpdate update(view);
    for (const TGridPoint cell : RouteCorners(route)) {
        // The route runs over the zone's grid, so every cell names a location.
        points.Add(std::make_unique<TqPathPoint>(*ZoneLocation(*zone, cell)));
    }
    view.SetSelectedPathPoint(points.Last());
    return route.empty() ? TAddPointResult::Unreachable : TAddPointResult::RouteAppended;
}

} // namespace

TAddPointResult AddSelectedToPath(TqZoneView& view, const AutopilotWeights& weights,
                                  TActivePage page, TPointMode mode) {
    TqPath* path = view.SelectedPath();
    TqLocation* selected = view.Selected();
    if (page != TActivePage::Autopilot || path == nullptr || selected == nullptr) {
        return TAddPointResult::Refused;
    }
    TqPathPointList& points = path->Points();
    int index = points.Count();
    if (const TqPathPoint* point = view.SelectedPathPoint()) {
        if (point->Location().X() == selected->X() && point->Location().Y() == selected->Y()) {
            return TAddPointResult::Refused;
        }
        index = points.IndexOf(point) + 1;
    }
    if (mode == TPointMode::Route) {
        return points.Empty() ? TAddPointResult::Refused
                              : AppendRoute(view, *path, *selected, weights);
    }
    points.Insert(index, std::make_unique<TqPathPoint>(*selected));
    view.SetSelectedPathPoint(&points[index]);
    return TAddPointResult::PointInserted;
}

TPath RouteCorners(const TPath& route) {
    TPath corners;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const TGridPoint& before = route[i - 1];
        const TGridPoint& here = route[i];
        const TGridPoint& after = route[i + 1];
        if (here.X - before.X != after.X - here.X || here.Y - before.Y != after.Y - here.Y) {
            corners.push_back(here);
        }
    }
    if (!route.empty()) {
        corners.push_back(route.back());
    }
    return corners;
}

std::string PathSummary(const TqPath& path) {
    const int duration = path.Duration();
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d", duration / 60, duration % 60);
    return path.Name() + "(" + std::to_string(path.Steps()) + Utf8ToCp1251(" локаций, ") + time +
           Utf8ToCp1251(" мин)");
}

} // namespace orvelle
