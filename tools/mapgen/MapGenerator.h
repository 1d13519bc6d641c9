#pragma once

#include <cstdint>

// Fills a map with generated zones that look like an explored game world: terrain in patches,
// road networks, monsters, radiation, named places (some with Cyrillic names), buildings,
// autopilot paths and portal ways between the zones. The same seed and zone count always give
// the same map.
namespace orvelle {

class Map;

enum class MapDensity {
    Busy,   // every location explored: terrain, update times and details everywhere
    Sparse, // a few explored areas; most locations keep the defaults, as on a real map
};

// Replaces the map's zones by zoneCount generated ones (ids 1..zoneCount) and sets its date.
void GenerateMap(Map& map, uint64_t seed, int zoneCount, MapDensity density = MapDensity::Busy);

} // namespace orvelle
