#pragma once

#include "display/LayerBatch.h"
#include "display/LocationLayers.h"
#include "display/MapGeometry.h"

#include <array>
#include <cstdint>

// The location layers of a zone (ground, roads, buildings, tints, markers, export outlines and
// fog) for a block of locations, drawn into the current framebuffer in the drawing plane the
// caller has set up, where location (X, Y) is the unit square from (X, -Y) to (X + 1, -Y + 1). It
// owns no GL object: it draws with the skin's textures and keeps the vertices of its thirteen
// layers between calls, so drawing allocates nothing once they have grown.
namespace orvelle {

class Location;
class Skin;
class SkinTextures;
class Zone;

class ZoneRenderer {
public:
    // With the depth test on, a later layer never covers a nearer earlier one: markers stay
    // untinted under monster and radiation tints, and paths vanish entirely under fog, however
    // faint. Off, the drawing order alone decides, so every layer stays visible.
    static constexpr bool kDepthTest = false;

    ZoneRenderer(const Skin& skin, const SkinTextures& textures);

    // The fog of a location never changes again.
    static constexpr int64_t kNever = INT64_MAX;

    // Draws the locations of the block that lie in the zone, layer by layer, with corner markers
    // of side markerSize and fog as of the local wall-clock time now, and of the locations of the
    // wider block around it only their export outlines, which reach over their borders. Returns
    // the first time at which the fog of a location drawn will look different, or kNever.
    int64_t Draw(const Zone& zone, const LocationLayers& layers, const CellBlock& cells,
                 const CellBlock& outlined, float markerSize, int64_t now);
    int64_t Draw(const Zone& zone, const LocationLayers& layers, const CellBlock& cells,
                 float markerSize, int64_t now) {
        return Draw(zone, layers, cells, cells, markerSize, now);
    }

private:
    enum Layer {
        Ground,
        Roads,
        Building,
        Dome,
        ClanTeleportMarker,
        Monsters,
        Radiation,
        Locked,
        ExportMark,
        Protected,
        UniqueMarker,
        Sign,
        Fog,
        LayerCount
    };

    int64_t Collect(const Zone& zone, const LocationLayers& layers, const CellBlock& cells,
                    const CellBlock& outlined, float markerSize, int64_t now);
    void CollectOutline(const Location& location, float x, float y);
    void DrawLayers() const;

    const Skin& skin_;
    const SkinTextures& textures_;
    RoadSegments roadSegments_;
    // The location layers in drawing order; kept between calls for their memory.
    std::array<LayerBatch, LayerCount> layers_;
};

} // namespace orvelle
