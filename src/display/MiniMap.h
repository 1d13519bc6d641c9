#pragma once

#include "display/MapGeometry.h"
#include "display/RawBitmap.h"

#include <GL/gl.h>
#include <vector>

// The minimap: the whole current zone one pixel per location in three pictures (terrain,
// radiation, monsters) kept in step with the zone, their textures in the minimap surface's GL
// context, and a frame of the part of the zone the map surface shows. The pictures live as long
// as the minimap; the textures exist from CreateTextures to ReleaseTextures, both called with
// that context current.
namespace orvelle {

class Location;
struct MiniMapPalette;
class Skin;
class ZoneView;

class MiniMap {
public:
    static constexpr int kBitmapSize = RawBitmap::kCapacity;

    // Builds the pictures of the view's current zone.
    MiniMap(const ZoneView& view, const Skin& skin);
    MiniMap(const MiniMap&) = delete;
    MiniMap& operator=(const MiniMap&) = delete;

    // Recomputes the three pictures from the current zone.
    void Rebuild();
    // Recomputes one location's three pixels with the same rule as Rebuild; the next upload
    // copies only those.
    void UpdateLocation(const Location& location);

    void CreateTextures();
    void ReleaseTextures();
    bool HasTextures() const { return terrainTexture_ != 0; }
    // Copies what changed in the pictures since the last upload into their textures; nothing
    // without textures.
    void Upload();
    // The pictures with the overlays the view switches on, the portal ways of the selected
    // location and the frame of the visible rectangle, on the unit square.
    void Draw(const MapRect& visible) const;

    const RawBitmap& TerrainBitmap() const { return terrainBitmap_; }
    const RawBitmap& RadiationBitmap() const { return radiationBitmap_; }
    const RawBitmap& MonsterBitmap() const { return monsterBitmap_; }

private:
    void SetPixels(const Location& location, const MiniMapPalette& palette);

    // More single pixels than this are uploaded as whole pictures.
    static constexpr size_t kMaxChangedPixels = 256;

    const ZoneView& view_;
    const Skin& skin_;
    RawBitmap terrainBitmap_{kBitmapSize, kBitmapSize};
    RawBitmap radiationBitmap_{kBitmapSize, kBitmapSize};
    RawBitmap monsterBitmap_{kBitmapSize, kBitmapSize};
    GLuint terrainTexture_ = 0;
    GLuint radiationTexture_ = 0;
    GLuint monsterTexture_ = 0;
    bool allChanged_ = false;
    std::vector<CellCoord> changed_; // pixels changed since the last upload, when not all
};

} // namespace orvelle
