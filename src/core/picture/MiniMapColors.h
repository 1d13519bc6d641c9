#pragma once

#include "core/model/Color.h"
#include "core/settings/MiniMapPalette.h"

#include <array>
#include <cstdint>

// What the minimap shows of one location: its colour in each of the minimap's three pictures
// (terrain, monsters, radiation), and those laid over each other as the minimap draws them with
// its switches, in bytes.
namespace orvelle {

class Location;

struct MiniMapPixel {
    Color terrain;
    Color monster;   // transparent where there are no monsters to show
    Color radiation; // transparent where there is no radiation
};

// Which of the overlays the minimap lays over the terrain.
struct MiniMapOverlays {
    bool monsters = true;
    bool radiation = true;
};

// A colour as the minimap's pictures hold it: each channel trunc(channel * 255), kept in 0..255.
using Rgba8 = std::array<uint8_t, 4>;
Rgba8 ToBytes(const Color& color);

// Alpha of the radiation pixel on the minimap: saturates at radiation 128 and at full opacity.
float MiniMapRadiationAlpha(int radiation, float baseAlpha);

// The road colour where there is a road, else the ground colour; codes without a colour are
// opaque black.
MiniMapPixel MiniMapPixelOf(const Location& location, const MiniMapPalette& palette);

// The terrain with the chosen overlays blended over it by their alpha (monsters first), as the
// minimap surface shows the location; opaque.
Rgba8 MiniMapShownColor(const MiniMapPixel& pixel, MiniMapOverlays overlays);

} // namespace orvelle
