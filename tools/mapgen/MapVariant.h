#pragma once

#include <cstdint>

// Turns a map into the map another player might have of the same world: about perMille of every
// thousand locations seen again (most later, some earlier, some at the same time with other
// data), a few annotations of their own on locations the owner left empty, and a path and a portal
// way more in each zone. For merge tests and benchmarks; the same seed gives the same variant.
namespace orvelle {

class Map;

void MakeMapVariant(Map& map, uint64_t seed, int perMille);

} // namespace orvelle
