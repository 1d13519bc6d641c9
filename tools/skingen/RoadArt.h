#pragma once

#include <QImage>

// Road textures. A road is drawn as strips from a location's centre towards its neighbours; each
// strip shows the whole texture with x running from the far end (left edge) to the centre (right
// edge) and y across the strip. Neighbouring strips meet mirrored, end to end and side to side,
// so a texture that is symmetric across the strip joins without a seam.
namespace orvelle::skingen {

enum class Road { Trail, Highway };

// A strip is 0.5 locations long (to an edge) and 0.125 wide: 256 x 64 keeps texels square.
constexpr int kRoadLength = 256;
constexpr int kRoadWidth = 64;

QImage DrawRoad(Road road);

} // namespace orvelle::skingen
