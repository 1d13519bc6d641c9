/*
 * Turns a found grid route into the points an autopilot path keeps, and writes the summary line of
 * a path in Windows-1251.
 */
#include "core/autopilot/AutopilotRoute.h"

#include "core/model/AutopilotPath.h"
#include "core/model/Cp1251.h"

#include <cstdio>

namespace orvelle {

GridRoute RouteCorners(const GridRoute& route) {
    GridRoute corners;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const GridPoint& before = route[i - 1];
        const GridPoint& here = route[i];
        const GridPoint& after = route[i + 1];
        // A cell is kept when its incoming and outgoing steps differ; for (0,0),(1,0),(2,1) the
        // step changes at (1,0), so it is kept. The start is never kept.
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
    // 125 gives "2:05".
    std::snprintf(time, sizeof time, "%d:%02d", duration / 60, duration % 60);
    return path.Name() + "(" + std::to_string(path.Steps()) + Utf8ToCp1251(" локаций, ") + time +
           Utf8ToCp1251(" мин)");
}

} // namespace orvelle
