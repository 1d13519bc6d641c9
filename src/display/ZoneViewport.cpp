#include "display/ZoneViewport.h"

#include "display/GLSurface.h"
#include "display/Skin.h"
#include "model/Location.h"
#include "model/Zone.h"
#include "view/ZoneView.h"

#include <GL/glu.h>
#include <QOpenGLContext>
#include <algorithm>

namespace orvelle {

namespace {

using SurfaceEvent = Event<GLSurface&>;
using ResizeEvent = Event<GLSurface&, int, int>;

// Device pixels of a surface side, for glViewport; the map arithmetic stays in widget pixels.
GLsizei DevicePixels(const GLSurface& surface, uint32_t side) {
    return static_cast<GLsizei>(side * surface.devicePixelRatioF() + 0.5);
}

} // namespace

ZoneViewport::ZoneViewport(ZoneView& view, GLSurface& mapBox, GLSurface& miniMapBox, Skin& skin)
    : view_(view), mapBox_(&mapBox), miniMapBox_(&miniMapBox), skin_(skin) {
    mapBox.onInitialize = SurfaceEvent::Bind<&ZoneViewport::MapInitialize>(this);
    mapBox.onResize = ResizeEvent::Bind<&ZoneViewport::MapResize>(this);
    mapBox.onPaint = SurfaceEvent::Bind<&ZoneViewport::RenderMap>(this);
    mapBox.onRelease = SurfaceEvent::Bind<&ZoneViewport::MapRelease>(this);
    miniMapBox.onInitialize = SurfaceEvent::Bind<&ZoneViewport::MiniMapInitialize>(this);
    miniMapBox.onResize = ResizeEvent::Bind<&ZoneViewport::MiniMapResize>(this);
    miniMapBox.onPaint = SurfaceEvent::Bind<&ZoneViewport::RenderMiniMap>(this);
    miniMapBox.onRelease = SurfaceEvent::Bind<&ZoneViewport::MiniMapRelease>(this);
    if (mapBox.accessibleName().isEmpty()) {
        mapBox.setAccessibleName(QStringLiteral("Карта зоны"));
    }
    if (miniMapBox.accessibleName().isEmpty()) {
        miniMapBox.setAccessibleName(QStringLiteral("Миникарта"));
    }

    const auto changed = [this](auto&&...) { ViewChanged(); };
    viewConnections_ += view.repaintNeeded.Connect(changed);
    viewConnections_ += view.selectionChanged.Connect(changed);
    viewConnections_ += view.centerChanged.Connect(changed);
    viewConnections_ += view.scaleChanged.Connect(changed);
    viewConnections_ += view.pathsChanged.Connect(changed);
    viewConnections_ += view.hoverChanged.Connect(changed);
    viewConnections_ += view.zoneChanged.Connect([this](ZoneView&) { ViewZoneChanged(); });
    viewConnections_ +=
        view.locationChanged.Connect([this](Location& location) { ViewLocationChanged(location); });

    roadSegments_ = MakeRoadSegments();

    terrainBitmap_ = std::make_unique<RawBitmap>(kMiniMapBitmapSize, kMiniMapBitmapSize);
    radiationBitmap_ = std::make_unique<RawBitmap>(kMiniMapBitmapSize, kMiniMapBitmapSize);
    monsterBitmap_ = std::make_unique<RawBitmap>(kMiniMapBitmapSize, kMiniMapBitmapSize);

    // Surfaces shown before the viewport existed already have their contexts; the others set up
    // when Qt first initialises them.
    if (mapBox.context() != nullptr && mapBox.context()->isValid()) {
        mapBox.makeCurrent();
        MapInitialize();
        MapResize(mapBox, mapBox.width(), mapBox.height());
    }
    if (miniMapBox.context() != nullptr && miniMapBox.context()->isValid()) {
        miniMapBox.makeCurrent();
        MiniMapInitialize();
        MiniMapResize(miniMapBox, miniMapBox.width(), miniMapBox.height());
    }
    RebuildMiniMap();
}

ZoneViewport::~ZoneViewport() {
    for (GLSurface* surface : {mapBox_.data(), miniMapBox_.data()}) {
        if (surface != nullptr) {
            surface->onInitialize = nullptr;
            surface->onResize = nullptr;
            surface->onPaint = nullptr;
            surface->onRelease = nullptr;
        }
    }
    viewConnections_.DisconnectAll();

    if (mapBox_ != nullptr && mapBox_->context() != nullptr) {
        mapBox_->makeCurrent();
        DeleteMapObjects();
        mapBox_->doneCurrent();
    }
    if (miniMapBox_ != nullptr && miniMapBox_->context() != nullptr) {
        miniMapBox_->makeCurrent();
        DeleteMiniMapObjects();
        miniMapBox_->doneCurrent();
    }
}

MapRect ZoneViewport::VisibleRect() const {
    return orvelle::VisibleRect(
        {view_.Scale(), view_.CenterX(), view_.CenterY(), mapWidth_, mapHeight_});
}

MapPoint ZoneViewport::ScreenToMap(float px, float py) const {
    return orvelle::ScreenToMap(
        {view_.Scale(), view_.CenterX(), view_.CenterY(), mapWidth_, mapHeight_}, px, py);
}

Location* ZoneViewport::LocationAt(float px, float py) const {
    const Zone* zone = view_.CurrentZone();
    if (zone == nullptr) {
        return nullptr;
    }
    const MapPoint p = ScreenToMap(px, py);
    const std::optional<CellCoord> cell = CellAtMapPoint(p.x, p.y);
    return cell ? zone->LocationAt(cell->x, cell->y) : nullptr;
}

void ZoneViewport::Render() {
    if (mapBox_ != nullptr) {
        mapBox_->update();
    }
    if (miniMapBox_ != nullptr) {
        miniMapBox_->update();
    }
}

void ZoneViewport::MapInitialize() {
    skin_.LoadTextures();
    skin_.LoadFont();
    SetupGLState();
}

void ZoneViewport::MapResize(GLSurface& /*surface*/, int width, int height) {
    mapWidth_ = static_cast<uint32_t>(std::max(width, 0));
    mapHeight_ = static_cast<uint32_t>(std::max(height, 0));
    SetMapViewport();
    onMapResize(*this);
    // The minimap's view frame follows the map's new size.
    if (miniMapBox_ != nullptr) {
        miniMapBox_->update();
    }
}

void ZoneViewport::MapRelease() {
    DeleteMapObjects();
}

void ZoneViewport::MiniMapInitialize() {
    SetupGLState();
    terrainTexture_ = terrainBitmap_->MakeTexture();
    radiationTexture_ = radiationBitmap_->MakeTexture();
    monsterTexture_ = monsterBitmap_->MakeTexture();
}

void ZoneViewport::MiniMapResize(GLSurface& surface, int width, int height) {
    miniMapHeight_ = static_cast<uint32_t>(std::max(height, 0));
    miniMapWidth_ = static_cast<uint32_t>(std::max(width, 0));
    SetMiniMapViewport();
    // Qt paints the surface right after its resize.
    surface.update();
    onMiniMapResize(*this);
}

void ZoneViewport::MiniMapRelease() {
    DeleteMiniMapObjects();
}

void ZoneViewport::ViewChanged() {
    Render();
}

void ZoneViewport::ViewZoneChanged() {
    RebuildMiniMap();
    Render();
}

void ZoneViewport::ViewLocationChanged(Location& location) {
    UpdateMiniMapLocation(location);
    Render();
}

void ZoneViewport::SetupGLState() {
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
    // Fully transparent texels of sprites neither paint nor write depth.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFFFF);
}

void ZoneViewport::MakeMapCurrent() {
    mapBox_->makeCurrent();
}

void ZoneViewport::MakeMiniMapCurrent() {
    miniMapBox_->makeCurrent();
}

void ZoneViewport::SetMapViewport() {
    glViewport(0, 0, DevicePixels(*mapBox_, mapWidth_), DevicePixels(*mapBox_, mapHeight_));
    SetMapProjection();
}

void ZoneViewport::SetMiniMapViewport() {
    glViewport(0, 0, DevicePixels(*miniMapBox_, miniMapWidth_),
               DevicePixels(*miniMapBox_, miniMapHeight_));
    SetMiniMapProjection();
}

void ZoneViewport::SetMapProjection() {
    const MapRect r = VisibleRect();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Drawing coordinates are (map x, -map y), so map y grows downward on screen.
    gluOrtho2D(r.left, r.left + r.width, -(r.top + r.height), -r.top);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ZoneViewport::SetMiniMapProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ZoneViewport::DeleteMapObjects() {
    // The skin's textures and font were loaded into this context; they go with it.
    const auto drop = [](GLuint& texture) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
            texture = 0;
        }
    };
    for (GLuint& t : skin_.groundTextures) {
        drop(t);
    }
    for (GLuint& t : skin_.buildingTextures) {
        drop(t);
    }
    for (GLuint& t : skin_.roadTextures) {
        drop(t);
    }
    for (GLuint& t : skin_.signTextures) {
        drop(t);
    }
    drop(skin_.tpkSignTexture);
    drop(skin_.uniqueSignTexture);
    drop(skin_.font.texture);
    if (skin_.font.listBase != 0) {
        glDeleteLists(skin_.font.listBase, 256);
        skin_.font.listBase = 0;
    }
}

void ZoneViewport::DeleteMiniMapObjects() {
    for (GLuint* texture : {&terrainTexture_, &radiationTexture_, &monsterTexture_}) {
        if (*texture != 0) {
            glDeleteTextures(1, texture);
            *texture = 0;
        }
    }
}

} // namespace orvelle
