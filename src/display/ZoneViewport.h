#pragma once

#include "display/MapGeometry.h"
#include "display/TileGrid.h"
#include "core/model/Notifier.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class QTimer;

// Puts the view state on screen: binds the map surface and the minimap surface and the view,
// decides when each surface draws, and maps surface pixels to map coordinates for the main
// window. The drawing itself is done by the parts it owns: on the map surface the zone renderer,
// whose location layers are kept in tiles between frames, and its overlays, drawn afresh over
// them every frame, with the skin's textures loaded into that surface's context; the minimap on
// the other. Between frames it draws the tiles around the visible part ahead. It reads the view,
// the zone and the skin and changes none of them. After a zoom the first frame shows the tiles of
// the old scale stretched, and the idle work draws the sharp ones that replace them, showing them
// as they come.
namespace orvelle {

class GLSurface;
class Location;
class MiniMap;
class RawBitmap;
class Skin;
class SkinTextures;
class Zone;
class ZoneOverlays;
class ZoneRenderer;
class ZoneTileCache;
class ZoneView;

class ZoneViewport {
public:
    // Subscribes to both surfaces and to the view; GL set-up runs in each surface's context as soon
    // as it exists (now, if the surfaces are already shown).
    ZoneViewport(ZoneView& view, GLSurface& mapBox, GLSurface& miniMapBox, const Skin& skin);
    ZoneViewport(const ZoneViewport&) = delete;
    ZoneViewport& operator=(const ZoneViewport&) = delete;
    // Detaches from the surfaces and the view and frees the GL objects of its parts.
    ~ZoneViewport();

    // Pixel size of the surfaces as last reported by their resizes; 0 before.
    uint32_t MapWidth() const { return mapWidth_; }
    uint32_t MapHeight() const { return mapHeight_; }
    uint32_t MiniMapWidth() const { return miniMapWidth_; }
    uint32_t MiniMapHeight() const { return miniMapHeight_; }

    // The part of the map plane the map surface shows, in map units.
    MapRect VisibleRect() const;
    // The map point under a map-surface pixel counted from the top-left corner.
    MapPoint ScreenToMap(float px, float py) const;
    // The location of the current zone under that pixel; none without a zone or outside it.
    Location* LocationAt(float px, float py) const;

    // Schedules both surfaces for painting.
    void Render();
    // One frame of the zone on the map surface (its context made current).
    void RenderMap();
    // The minimap with its overlays and view frame on the minimap surface.
    void RenderMiniMap();
    // Recomputes the three minimap pictures from the current zone, then uploads them.
    void RebuildMiniMap();
    // Recomputes one location's three minimap pixels, then uploads them.
    void UpdateMiniMapLocation(const Location& location);

    // Draws map frames through the tiles (the default, where the GL allows it) or straight,
    // keeping none, on the same pixel grid; for tests and measurements.
    void UseMapTiles(bool use);
    // Forgets the tiles of earlier map frames, so that the next frame draws everything afresh.
    void ForgetMapTiles();
    // Pixels drawn into tiles so far, for tests and measurements.
    int64_t DrawnTilePixels() const;
    // The last map frame showed parts of the map stretched from the tiles of an earlier scale,
    // which are being replaced while the program is idle; for tests and measurements.
    bool MapBlurred() const;
    // Tile textures held, for tests and measurements.
    size_t MapTileTextures() const;

    // The minimap's pictures.
    const RawBitmap& TerrainBitmap() const;
    const RawBitmap& RadiationBitmap() const;
    const RawBitmap& MonsterBitmap() const;

    // Raised at the end of each resize of the map and of the minimap surface.
    Notifier<ZoneViewport&> mapResized;
    Notifier<ZoneViewport&> miniMapResized;

private:
    // Surface handlers.
    void MapInitialize();
    void MapResize(GLSurface& surface, int width, int height);
    void MapRelease();
    void MiniMapInitialize();
    void MiniMapResize(GLSurface& surface, int width, int height);
    void MiniMapRelease();

    // View handlers.
    void ViewZoneChanged();
    void ViewLocationChanged(Location& location);
    void UpdateMap();

    void DrawAhead();
    GridFrame MapGridFrame() const;
    void SetMapViewport();
    void SetMiniMapViewport();
    void SetMapProjection();
    void DeleteMapObjects();
    void UploadMiniMap();

    ZoneView& view_;
    QPointer<GLSurface> mapBox_;
    QPointer<GLSurface> miniMapBox_;
    const Skin& skin_;

    uint32_t mapWidth_ = 0;
    uint32_t mapHeight_ = 0;
    uint32_t miniMapHeight_ = 0;
    uint32_t miniMapWidth_ = 0;

    std::unique_ptr<MiniMap> miniMap_;
    // The map surface's parts exist while its context does, since they hold GL objects of it.
    std::unique_ptr<SkinTextures> textures_;
    std::unique_ptr<ZoneRenderer> renderer_;
    std::unique_ptr<ZoneOverlays> overlays_;
    std::unique_ptr<ZoneTileCache> tiles_;
    std::unique_ptr<QTimer> aheadTimer_;
    int64_t drawnAtLastFrame_ = 0; // tile pixels drawn when the last map frame was
    bool mapTiles_ = true;
    // Last, so that the view and the surfaces stop calling in before anything above is torn
    // down.
    ConnectionList viewConnections_;
    ConnectionList surfaceConnections_;
};

} // namespace orvelle
