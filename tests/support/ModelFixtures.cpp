/*
 * Builds small pieces of maps in code for tests: a zone appended to a map, or an autopilot path
 * through a zone's locations. Both return the appended object, which is owned by its list.
 */
#include "support/ModelFixtures.h"

#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"

#include <memory>

namespace orvelle::test {

Zone& AddZone(Map& map, int id, std::string_view name) {
    // Add returns the new entry's index, which is used to look the zone up again.
    Zone& zone = map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
    zone.SetId(id);
    zone.SetName(Utf8ToCp1251(name));
    return zone;
}

AutopilotPath& AddPath(Zone& zone, std::string_view name, std::vector<std::pair<int, int>> points) {
    auto path = std::make_unique<AutopilotPath>(name);
    for (auto [x, y] : points) {
        // Each point must name a location of the zone, because the result of LocationAt is
        // dereferenced.
        path->Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(x, y)));
    }
    // The reference is taken before ownership moves into the list; the object itself does not
    // move.
    AutopilotPath& added = *path;
    zone.Paths().Add(std::move(path));
    return added;
}

} // namespace orvelle::test
