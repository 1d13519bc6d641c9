/*
 * Adds the location selected in a zone view to the view's selected autopilot path. It either
 * inserts it as a single point after the selected point, or at the end when no point is selected,
 * or appends a cheapest route from the path's last point to it, keeping only the route's corners.
 * The result tells which was done or why nothing was.
 */
#include "core/edit/AddSelectedToPath.h"

#include "core/autopilot/AutopilotRoute.h"
#include "core/autopilot/CostGridSearch.h"
#include "core/autopilot/LocationCost.h"
#include "core/edit/MapDocument.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"
#include "core/view/ZoneViewUpdate.h"

#include <vector>

namespace orvelle {

namespace {

bool OnBorder(const Location& location) {
    return location.X() == Zone::kMinCoord || location.X() == Zone::kMaxCoord ||
           location.Y() == Zone::kMinCoord || location.Y() == Zone::kMaxCoord;
}

AddPointResult AppendRoute(MapDocument& document, ZoneView& view, Zone& zone, AutopilotPath& path,
                           Location& target, const AutopilotWeights& weights) {
    PathPointList& points = path.Points();
    const Location& last = points.Last()->Place();
    // Routes are refused when either end lies on the zone's edge.
    if (OnBorder(target) || OnBorder(last)) {
        return AddPointResult::Refused;
    }
    // Every location's cost reckoned once is cheaper than asking the locations on every probe.
    const GridRoute route =
        CostGridSearch().FindPath(ZoneEntryCosts(zone, weights), ZoneCell(last), ZoneCell(target));
    std::vector<Location*> corners;
    // An empty route gives no corners.
    for (const GridPoint cell : RouteCorners(route)) {
        // The route runs over the zone's grid, so every cell names a location.
        corners.push_back(ZoneLocation(zone, cell));
    }
    // The update object is held while the document and the selection change.
    const ZoneViewUpdate update(view);
    // This is called even when the route is empty, and then Unreachable is returned.
    document.AppendRoute(zone, path, corners);
    // The path's new last point becomes the selected one.
    view.SetSelectedPathPoint(points.Last());
    return route.empty() ? AddPointResult::Unreachable : AddPointResult::RouteAppended;
}

} // namespace

AddPointResult AddSelectedToPath(MapDocument& document, ZoneView& view,
                                 const AutopilotWeights& weights, PointMode mode) {
    Zone* zone = view.CurrentZone();
    AutopilotPath* path = view.SelectedPath();
    Location* selected = view.Selected();
    if (zone == nullptr || path == nullptr || selected == nullptr) {
        return AddPointResult::Refused;
    }
    PathPointList& points = path->Points();
    // By default the point goes to the end; with a selected point it goes just after it.
    int index = points.Count();
    if (const PathPoint* point = view.SelectedPathPoint()) {
        // Adding the location that the selected point already stands on is refused.
        if (point->Place().X() == selected->X() && point->Place().Y() == selected->Y()) {
            return AddPointResult::Refused;
        }
        index = points.IndexOf(point) + 1;
    }
    if (mode == PointMode::Route) {
        // Route mode always extends from the last point and ignores index, so it needs at least
        // one point.
        return points.Empty() ? AddPointResult::Refused
                              : AppendRoute(document, view, *zone, *path, *selected, weights);
    }
    view.SetSelectedPathPoint(&document.InsertPathPoint(*zone, *path, index, *selected));
    return AddPointResult::PointInserted;
}

} // namespace orvelle
