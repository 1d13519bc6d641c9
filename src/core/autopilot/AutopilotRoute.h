#pragma once

#include "autopilot/AutopilotWeights.h"
#include "autopilot/PathMap.h"

#include <string>

// Building autopilot paths on the map: the double-click that adds the selected location to the
// selected path, point by point or as the corners of the cheapest route, and the line that sums a
// path up in the path list. The window reads the page and the Shift key and calls these.
namespace orvelle {

class AutopilotPath;
class ZoneView;

// The left panel's page at the moment of the double-click.
enum class ActivePage { Other, Autopilot };
// Shift up adds the one location; Shift down appends the route to it.
enum class PointMode { SinglePoint, Route };

enum class AddPointResult {
    Refused,       // nothing to do: another page, nothing selected, a border, ...
    PointInserted, // the location was inserted after the selected point
    RouteAppended, // the route's corners and target were appended
    Unreachable,   // no route: nothing appended, the last point selected
};

// The double-click on the map. A single point goes right after the view's selected point (at the
// end without one) and becomes the selected point; a route always continues from the path's last
// point, its corners and target are appended within one update of the view, and the path's last
// point becomes the selected point. Refusals change nothing and say nothing.
AddPointResult AddSelectedToPath(ZoneView& view, const AutopilotWeights& weights, ActivePage page,
                                 PointMode mode);

// The cells of a route worth keeping as points: each interior cell where the step changes, then
// the target. None for an empty route.
GridRoute RouteCorners(const GridRoute& route);

// The path's name, then "(<steps> локаций, <minutes>:<seconds, two digits> мин)", in
// Windows-1251 like the name.
std::string PathSummary(const AutopilotPath& path);

} // namespace orvelle
