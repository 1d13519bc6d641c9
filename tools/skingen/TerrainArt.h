#pragma once

#include <QImage>

// Ground textures: one seamless square tile per terrain, drawn once per location.
namespace orvelle::skingen {

enum class Terrain { Water, Grass, Loam, Snow, Stone, Sand, Lava };

constexpr int kTerrainSize = 256;

QImage DrawTerrain(Terrain terrain);

} // namespace orvelle::skingen
