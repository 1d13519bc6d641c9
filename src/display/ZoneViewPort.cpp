/*
 * Binds a map surface and a minimap surface to a zone view. Each surface's initialise, resize,
 * paint and release callbacks run members of this object, and every view change requests a repaint
 * of both surfaces. A zone change rebuilds the minimap first, and a location change updates that
 * location on it first. Each surface's GL objects are made when its context initialises and
 * deleted on release or in the destructor, with that surface's context current. The map
 * projection, the visible rectangle and screen-to-map hit testing all derive from the view's scale
 * and centre and the map's widget size.
 */
#include "ZoneViewPort.h"

#include "GLSurface.h"
#include "MapSkin.h"
#include "model/TqLocation.h"
#include "model/TqZone.h"
#include "view/ZoneView.h"

#include <GL/glu.h>
#include <QOpenGLContext>
#include <algorithm>

namespace orvelle {

namespace {

using SurfaceEvent = Event<TqGLSurface&>;
using ResizeEvent = Event<TqGLSurface&, int, int>;
using ViewEvent = Event<TqZoneView&>;
using PathsEvent = Event<TqZoneView::PathsSender>;

// Device pixels of a surface side, for glViewport; the map arithmetic stays in widget pixels.
GLsizei DevicePixels(const TqGLSurface& surface, uint32_t side) {
    // Rounds to the nearest device pixel. For example, side 801 at ratio 1.25 gives 1001.25 + 0.5,
    // which truncates to 1001.
    return static_cast<GLsizei>(side * surface.devicePixelRatioF() + 0.5);
}

} // namespace

TqZoneViewPort::TqZoneViewPort(TqZoneView& view, TqGLSurface& mapBox, TqGLSurface& miniMapBox,
                               TqSkin& skin)
    : view_(view), mapBox_(&mapBox), miniMapBox_(&miniMapBox), skin_(skin) {
    // The destructor clears every callback bound here, so a surface that outlives the viewport
    // stops calling into it.
    mapBox.OnInitialize = SurfaceEvent::Bind<&TqZoneViewPort::MapInitialize>(this);
    mapBox.OnResize = ResizeEvent::Bind<&TqZoneViewPort::MapResize>(this);
    mapBox.OnPaint = SurfaceEvent::Bind<&TqZoneViewPort::RenderMap>(this);
    mapBox.OnRelease = SurfaceEvent::Bind<&TqZoneViewPort::MapRelease>(this);
    miniMapBox.OnInitialize = SurfaceEvent::Bind<&TqZoneViewPort::MiniMapInitialize>(this);
    miniMapBox.OnResize = ResizeEvent::Bind<&TqZoneViewPort::MiniMapResize>(this);
    miniMapBox.OnPaint = SurfaceEvent::Bind<&TqZoneViewPort::RenderMiniMap>(this);
    miniMapBox.OnRelease = SurfaceEvent::Bind<&TqZoneViewPort::MiniMapRelease>(this);
    // A name already given to the surface is kept; one is set only when it has none.
    if (mapBox.accessibleName().isEmpty()) {
        mapBox.setAccessibleName(QStringLiteral("Карта зоны"));
    }
    if (miniMapBox.accessibleName().isEmpty()) {
        miniMapBox.setAccessibleName(QStringLiteral("Миникарта"));
    }

    view.OnRepaint = ViewEvent::Bind<&TqZoneViewPort::ViewChanged>(this);
    view.OnSelectInternal = ViewEvent::Bind<&TqZoneViewPort::ViewChanged>(this);
    view.OnCenterChange = ViewEvent::Bind<&TqZoneViewPort::ViewChanged>(this);
    view.OnScaleChange = ViewEvent::Bind<&TqZoneViewPort::ViewChanged>(this);
    view.OnPathsChangeInternal = PathsEvent::Bind<&TqZoneViewPort::ViewChanged>(this);
    view.OnHoverChange = ViewEvent::Bind<&TqZoneViewPort::ViewChanged>(this);
    view.OnZoneChangeInternal = ViewEvent::Bind<&TqZoneViewPort::ViewZoneChanged>(this);
    view.OnLocationChange = Event<TqLocation&>::Bind<&TqZoneViewPort::ViewLocationChanged>(this);

    roadSegments_ = MakeRoadSegments();

    // The minimap bitmaps need no GL context; MiniMapInitialize makes textures from them once the
    // minimap's context exists.
    terrainBitmap_ = std::make_unique<TqRawBitmap>(kMiniMapBitmapSize, kMiniMapBitmapSize);
    radiationBitmap_ = std::make_unique<TqRawBitmap>(kMiniMapBitmapSize, kMiniMapBitmapSize);
    monsterBitmap_ = std::make_unique<TqRawBitmap>(kMiniMapBitmapSize, kMiniMapBitmapSize);

    // Surfaces shown before the viewport existed already have their contexts; the others set up
    // when Qt first initialises them.
    if (mapBox.context() != nullptr && mapBox.context()->isValid()) {
        // Skin textures, the font and the GL state go into whichever context is current, so the
        // map's context must be made current first.
        mapBox.makeCurrent();
        MapInitialize();
        // Called by hand with the present size, so the viewport and projection are set as a resize
        // from Qt would set them.
        MapResize(mapBox, mapBox.width(), mapBox.height());
    }
    if (miniMapBox.context() != nullptr && miniMapBox.context()->isValid()) {
        miniMapBox.makeCurrent();
        MiniMapInitialize();
        MiniMapResize(miniMapBox, miniMapBox.width(), miniMapBox.height());
    }
    RebuildMiniMap();
}

TqZoneViewPort::~TqZoneViewPort() {
    // A surface whose pointer reads null is skipped; the others lose their callbacks before any GL
    // object is deleted.
    for (TqGLSurface* surface : {mapBox_.data(), miniMapBox_.data()}) {
        if (surface != nullptr) {
            surface->OnInitialize = nullptr;
            surface->OnResize = nullptr;
            surface->OnPaint = nullptr;
            surface->OnRelease = nullptr;
        }
    }
    view_.OnRepaint = nullptr;
    view_.OnSelectInternal = nullptr;
    view_.OnCenterChange = nullptr;
    view_.OnScaleChange = nullptr;
    view_.OnPathsChangeInternal = nullptr;
    view_.OnHoverChange = nullptr;
    view_.OnZoneChangeInternal = nullptr;
    view_.OnLocationChange = nullptr;

    // GL objects can only be deleted with their own context current. doneCurrent then leaves no
    // context current.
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

TqMapRect TqZoneViewPort::VisibleRect() const {
    return orvelle::VisibleRect(
        {view_.Scale(), view_.CenterX(), view_.CenterY(), mapWidth_, mapHeight_});
}

TqPoint TqZoneViewPort::ScreenToMap(float px, float py) const {
    return orvelle::ScreenToMap(
        {view_.Scale(), view_.CenterX(), view_.CenterY(), mapWidth_, mapHeight_}, px, py);
}

// Returns null when there is no zone or when the map point falls on no cell.
TqLocation* TqZoneViewPort::LocationAt(float px, float py) const {
    const TqZone* zone = view_.Zone();
    if (zone == nullptr) {
        return nullptr;
    }
    const TqPoint p = ScreenToMap(px, py);
    const std::optional<TqCell> cell = CellAtMapPoint(p.X, p.Y);
    return cell ? zone->LocationAt(cell->X, cell->Y) : nullptr;
}

// update only requests a later paint of each surface; nothing is drawn here.
void TqZoneViewPort::Render() {
    if (mapBox_ != nullptr) {
        mapBox_->update();
    }
    if (miniMapBox_ != nullptr) {
        miniMapBox_->update();
    }
}

void TqZoneViewPort::MapInitialize() {
    skin_.LoadTextures();
    skin_.LoadFont();
    SetupGLState();
}

// Negative sizes clamp to zero. The projection is rebuilt because the visible rectangle depends on
// the widget size.
void TqZoneViewPort::MapResize(TqGLSurface& /*surface*/, int width, int height) {
    mapWidth_ = static_cast<uint32_t>(std::max(width, 0));
    mapHeight_ = static_cast<uint32_t>(std::max(height, 0));
    SetMapViewport();
    OnMapResize(*this);
    // The minimap's view frame follows the map's new size.
    if (miniMapBox_ != nullptr) {
        miniMapBox_->update();
    }
}

void TqZoneViewPort::MapRelease() {
    DeleteMapObjects();
}

// Each texture is made from its bitmap as it stands when the minimap's context initialises.
void TqZoneViewPort::MiniMapInitialize() {
    SetupGLState();
    terrainTexture_ = terrainBitmap_->MakeTexture();
    radiationTexture_ = radiationBitmap_->MakeTexture();
    monsterTexture_ = monsterBitmap_->MakeTexture();
}

void TqZoneViewPort::MiniMapResize(TqGLSurface& surface, int width, int height) {
    miniMapHeight_ = static_cast<uint32_t>(std::max(height, 0));
    miniMapWidth_ = static_cast<uint32_t>(std::max(width, 0));
    SetMiniMapViewport();
    // Qt paints the surface right after its resize.
    surface.update();
    OnMiniMapResize(*this);
}

void TqZoneViewPort::MiniMapRelease() {
    DeleteMiniMapObjects();
}

void TqZoneViewPort::ViewChanged() {
    Render();
}

void TqZoneViewPort::ViewZoneChanged() {
    RebuildMiniMap();
    Render();
}

void TqZoneViewPort::ViewLocationChanged(TqLocation& location) {
    UpdateMiniMapLocation(location);
    Render();
}

// Both surfaces share this state. Blending uses source alpha, and the alpha test drops texels
// whose alpha is zero.
void TqZoneViewPort::SetupGLState() {
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    // LEQUAL lets a later draw at equal depth pass, so the last shape drawn at a depth wins.
    glDepthFunc(GL_LEQUAL);
    // Fully transparent texels of sprites neither paint nor write depth.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_LINE_STIPPLE);
    // A stipple pattern with every bit set draws lines solid until a caller changes it.
    glLineStipple(1, 0xFFFF);
}

void TqZoneViewPort::MakeMapCurrent() {
    mapBox_->makeCurrent();
}

void TqZoneViewPort::MakeMiniMapCurrent() {
    miniMapBox_->makeCurrent();
}

// The viewport is in device pixels, while the projection stays in map units from VisibleRect.
void TqZoneViewPort::SetMapViewport() {
    glViewport(0, 0, DevicePixels(*mapBox_, mapWidth_), DevicePixels(*mapBox_, mapHeight_));
    SetMapProjection();
}

void TqZoneViewPort::SetMiniMapViewport() {
    glViewport(0, 0, DevicePixels(*miniMapBox_, miniMapWidth_),
               DevicePixels(*miniMapBox_, miniMapHeight_));
    SetMiniMapProjection();
}

void TqZoneViewPort::SetMapProjection() {
    const TqMapRect r = VisibleRect();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Drawing coordinates are (map x, -map y), so map y grows downward on screen.
    gluOrtho2D(r.Left, r.Left + r.Width, -(r.Top + r.Height), -r.Top);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TqZoneViewPort::SetMiniMapProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Each handle is zeroed after deletion, so a release followed by the destructor deletes nothing
// twice.
void TqZoneViewPort::DeleteMapObjects() {
    // The skin's textures and font were loaded into this context; they go with it.
    const auto drop = [](GLuint& texture) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
            texture = 0;
        }
    };
    for (GLuint& t : skin_.GroundTextures) {
        drop(t);
    }
    for (GLuint& t : skin_.BuildingTextures) {
        drop(t);
    }
    for (GLuint& t : skin_.RoadTextures) {
        drop(t);
    }
    for (GLuint& t : skin_.SignTextures) {
        drop(t);
    }
    drop(skin_.TpkSignTexture);
    drop(skin_.UniqueSignTexture);
    drop(skin_.Font.Texture);
    if (skin_.Font.ListBase != 0) {
        // The font's 256 display lists start at ListBase and are freed together.
        glDeleteLists(skin_.Font.ListBase, 256);
        skin_.Font.ListBase = 0;
    }
}

// Zeroed like the map's handles, so MiniMapRelease and the destructor may both run.
void TqZoneViewPort::DeleteMiniMapObjects() {
    for (GLuint* texture : {&terrainTexture_, &radiationTexture_, &monsterTexture_}) {
        if (*texture != 0) {
            glDeleteTextures(1, texture);
            *texture = 0;
        }
    }
}

} // namespace orvelle
