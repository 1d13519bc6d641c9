#pragma once

#include "display/GLUtils.h"
#include "display/LayerBatch.h"
#include "display/MapGeometry.h"
#include "model/Event.h"
#include "model/Notifier.h"

#include <GL/gl.h>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

// Puts the view state on screen: binds the map surface and the minimap surface, draws the zone
// (renderer and overlays) and the minimap in their own GL contexts, and maps surface pixels to map
// coordinates for the main window. It reads the view, the zone and the skin and changes none of
// them; the three minimap pictures and their textures are its own.
namespace orvelle {

class GLSurface;
class Location;
class Skin;
class Zone;
class ZoneView;

class ZoneViewport {
public:
    // With the depth test on, a later layer never covers a nearer earlier one: markers stay
    // untinted under monster and radiation tints, and paths vanish entirely under fog, however
    // faint. Off, the drawing order alone decides, so every layer stays visible.
    static constexpr bool kMapDepthTest = false;

    static constexpr int kMiniMapBitmapSize = RawBitmap::kCapacity;

    // Subscribes to both surfaces and to the view; GL set-up runs in each surface's context as soon
    // as it exists (now, if the surfaces are already shown).
    ZoneViewport(ZoneView& view, GLSurface& mapBox, GLSurface& miniMapBox, Skin& skin);
    ZoneViewport(const ZoneViewport&) = delete;
    ZoneViewport& operator=(const ZoneViewport&) = delete;
    // Detaches from the surfaces and the view and frees the GL objects it made.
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
    // Recomputes one location's three minimap pixels, then uploads the pictures.
    void UpdateMiniMapLocation(const Location& location);
    // Copies the pictures into their textures (once the minimap surface has a context).
    void UploadMiniMap();

    const RoadSegments& RoadSegmentQuads() const { return roadSegments_; }
    const RawBitmap& TerrainBitmap() const { return *terrainBitmap_; }
    const RawBitmap& RadiationBitmap() const { return *radiationBitmap_; }
    const RawBitmap& MonsterBitmap() const { return *monsterBitmap_; }

    // Raised at the end of each resize of the map and of the minimap surface.
    Event<ZoneViewport&> onMapResize;
    Event<ZoneViewport&> onMiniMapResize;

private:
    // Surface handlers.
    void MapInitialize();
    void MapResize(GLSurface& surface, int width, int height);
    void MapRelease();
    void MiniMapInitialize();
    void MiniMapResize(GLSurface& surface, int width, int height);
    void MiniMapRelease();

    // View handlers.
    void ViewChanged();
    void ViewZoneChanged();
    void ViewLocationChanged(Location& location);

    void SetupGLState();
    void MakeMapCurrent();
    void MakeMiniMapCurrent();
    void SetMapViewport();
    void SetMiniMapViewport();
    void SetMapProjection();
    void SetMiniMapProjection();
    void DeleteMapObjects();
    void DeleteMiniMapObjects();

    // The renderer's location pass and overlays, drawn inside RenderMap.
    void RenderLocations(const Zone& zone, const ZoneBounds& bounds, float markerSize);
    void RenderPaths(const Zone& zone);
    void RenderGrid(const ZoneBounds& bounds);
    void RenderRuler(const MapRect& visible, const ZoneBounds& bounds);
    void RenderSelection();

    void SetMiniMapPixels(const Location& location);

    ZoneView& view_;
    QPointer<GLSurface> mapBox_;
    QPointer<GLSurface> miniMapBox_;
    Skin& skin_;

    uint32_t mapWidth_ = 0;
    uint32_t mapHeight_ = 0;
    uint32_t miniMapHeight_ = 0;
    uint32_t miniMapWidth_ = 0;

    RoadSegments roadSegments_;
    std::unique_ptr<RawBitmap> terrainBitmap_;
    std::unique_ptr<RawBitmap> radiationBitmap_;
    std::unique_ptr<RawBitmap> monsterBitmap_;
    // The location layers of a frame, in drawing order; kept between frames for their memory.
    std::array<LayerBatch, 13> layers_;
    GLuint terrainTexture_ = 0;
    GLuint radiationTexture_ = 0;
    GLuint monsterTexture_ = 0;
    // Last, so that the view stops calling in before anything above is torn down.
    ConnectionList viewConnections_;
};

} // namespace orvelle
