#pragma once

#include <cstdint>

// Builds the demo map shipped with the program: a few zones of believable country (coasts,
// meadows, mountains with snow, a volcano, an unexplored edge), towns with every kind of building
// under domes, highways and trails between them (some with hand-drawn forms), monsters and
// radiation in the wilds, signs, clans, notes, update times of every age, autopilot paths along
// the roads and portal ways between the zones. Always the same map.
namespace orvelle {

class Map;

// Replaces the map's zones by the demo zones. Update times are counted back from `now` (Unix
// seconds), and the map's creation date is the day of `now`.
void GenerateDemoMap(Map& map, int64_t now);

} // namespace orvelle
