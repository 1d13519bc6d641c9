#pragma once

#include "core/autopilot/PathMap.h"

#include <string>

// Building autopilot paths from routes: the cells of a found route worth keeping as points, and
// the line that sums a path up in the path list. The double-click that adds to a path is an edit
// of the document (edit/AddSelectedToPath.h).
namespace orvelle {

class AutopilotPath;

// The cells of a route worth keeping as points: each interior cell where the step changes, then
// the target. None for an empty route.
GridRoute RouteCorners(const GridRoute& route);

// The path's name, then "(<steps> локаций, <minutes>:<seconds, two digits> мин)", in
// Windows-1251 like the name.
std::string PathSummary(const AutopilotPath& path);

} // namespace orvelle
