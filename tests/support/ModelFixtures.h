#pragma once

#include <string_view>
#include <utility>
#include <vector>

// Small pieces of maps built in code for the tests.
namespace orvelle {
class AutopilotPath;
class Map;
class Zone;
} // namespace orvelle

namespace orvelle::test {

// A new zone appended to the map, with the id and (in UTF-8) the name.
Zone& AddZone(Map& map, int id, std::string_view name = {});
// A path appended to the zone's list, through the locations at the points.
AutopilotPath& AddPath(Zone& zone, std::string_view name, std::vector<std::pair<int, int>> points);

} // namespace orvelle::test
