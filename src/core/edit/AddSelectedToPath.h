#pragma once

#include "core/autopilot/AutopilotWeights.h"

// The double-click on the map that adds the selected location to the selected autopilot path,
// point by point or as the corners of the cheapest route, as one step of the document. Whether the
// double-click means this at all (the autopilot page is shown) is the window's business.
namespace orvelle {

class MapDocument;
class ZoneView;

// Shift up adds the one location; Shift down appends the route to it.
enum class PointMode { SinglePoint, Route };

enum class AddPointResult {
    Refused,       // nothing to do: another page, nothing selected, a border, ...
    PointInserted, // the location was inserted after the selected point
    RouteAppended, // the route's corners and target were appended
    Unreachable,   // no route: nothing appended, the last point selected
};

// A single point goes right after the view's selected point (at the end without one) and becomes
// the selected point; a route always continues from the path's last point, its corners and
// target are appended as one step within one update of the view, and the path's last point
// becomes the selected point. Refusals change nothing and say nothing. The view's zone must be
// one of the document's.
AddPointResult AddSelectedToPath(MapDocument& document, ZoneView& view,
                                 const AutopilotWeights& weights, PointMode mode);

} // namespace orvelle
