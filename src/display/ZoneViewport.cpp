/*
 * Connects a zone view to a map surface and a minimap surface, and draws the map's location layers
 * through a ZoneTileCache. Surface signals route initialisation, resizing, painting and release
 * into this viewport. View signals repaint both surfaces or the map only, and zone and location
 * changes first drop the tiles they make stale. The map's skin textures, renderer, overlays and
 * tile cache are made together when its context initialises, and destroyed in reverse order on
 * release or destruction. After each tiled frame, a zero-interval single-shot timer draws tiles
 * ahead in short slices. It repaints the map once enough sharp tiles replace a stretched picture.
 */
#include "display/ZoneViewport.h"

#include "display/DisplayMessages.h"
#include "display/GLSurface.h"
#include "display/GLUtils.h"
#include "display/LocationLayers.h"
#include "display/MiniMap.h"
#include "display/Skin.h"
#include "display/SkinTextures.h"
#include "display/ZoneOverlays.h"
#include "display/ZoneRenderer.h"
#include "display/ZoneTileCache.h"
#include "core/model/Date.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"

#include <GL/glu.h>
#include <QOpenGLContext>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvelle {

namespace {

// Tiles are drawn ahead in slices this long at most (at least one tile), so that input waits for
// no more than about a frame.
constexpr std::chrono::milliseconds kAheadSlice{10};
// The sharp tiles replacing a stretched picture show in this many steps, each when they cover
// that share of the frame more: under a software renderer a frame costs about as much as drawing
// half of its tiles.
constexpr int64_t kSharpeningSteps = 2;

// Device pixels of a surface side, for glViewport; the map arithmetic stays in widget pixels.
GLsizei DevicePixels(const GLSurface& surface, uint32_t side) {
    // Rounds to the nearest device pixel. For example, side 801 at ratio 1.25 gives 1001.75 before
    // truncation, so 1001.
    return static_cast<GLsizei>(side * surface.devicePixelRatioF() + 0.5);
}

bool HasContext(const GLSurface& surface) {
    return surface.context() != nullptr && surface.context()->isValid();
}

// Pixels around a location that its export outline can reach: it is drawn on the location's
// border, smoothed.
int OutlineReach(const Skin& skin) {
    // Half the line width rounded up, plus 2; a negative width counts as 0. A width of 3 gives
    // ceil(1.5) + 2 = 4, and a width of 0 gives 2.
    return static_cast<int>(std::ceil(std::max(skin.exportLineWidth, 0.0f) / 2)) + 2;
}

ZoneTileCache::Scene MapScene(const ZoneView& view, const Skin& skin,
                              const SkinTextures& textures) {
    // The ground counts as opaque in simple drawing or when the skin's ground textures are opaque.
    const LocationLayers layers = LocationLayers::Of(view);
    return {view.CurrentZone(), layers, MarkerSize(view.Scale(), skin.locationSize),
            layers.simple || textures.GroundOpaque()};
}

} // namespace

ZoneViewport::ZoneViewport(ZoneView& view, GLSurface& mapBox, GLSurface& miniMapBox,
                           const Skin& skin)
    : view_(view), mapBox_(&mapBox), miniMapBox_(&miniMapBox), skin_(skin),
      miniMap_(std::make_unique<MiniMap>(view, skin)), aheadTimer_(std::make_unique<QTimer>()) {
    // Tiles around the visible part are drawn while nothing else waits.
    aheadTimer_->setSingleShot(true);
    // Interval 0 fires once control returns to the event loop. Starting the timer while it is
    // pending restarts it, so several frames queue one DrawAhead.
    aheadTimer_->setInterval(0);
    QObject::connect(aheadTimer_.get(), &QTimer::timeout, [this] { DrawAhead(); });
    // Kept in one list so the destructor can disconnect every surface signal at once.
    surfaceConnections_ += mapBox.initialized.Connect([this](GLSurface&) { MapInitialize(); });
    surfaceConnections_ += mapBox.resized.Connect(
        [this](GLSurface& surface, int width, int height) { MapResize(surface, width, height); });
    surfaceConnections_ += mapBox.painting.Connect([this](GLSurface&) { RenderMap(); });
    surfaceConnections_ += mapBox.releasing.Connect([this](GLSurface&) { MapRelease(); });
    surfaceConnections_ +=
        miniMapBox.initialized.Connect([this](GLSurface&) { MiniMapInitialize(); });
    surfaceConnections_ +=
        miniMapBox.resized.Connect([this](GLSurface& surface, int width, int height) {
            MiniMapResize(surface, width, height);
        });
    surfaceConnections_ += miniMapBox.painting.Connect([this](GLSurface&) { RenderMiniMap(); });
    surfaceConnections_ += miniMapBox.releasing.Connect([this](GLSurface&) { MiniMapRelease(); });
    if (mapBox.accessibleName().isEmpty()) {
        mapBox.setAccessibleName(QStringLiteral("Карта зоны"));
    }
    if (miniMapBox.accessibleName().isEmpty()) {
        miniMapBox.setAccessibleName(QStringLiteral("Миникарта"));
    }

    // The minimap shows the view frame, the minimap switches and the selected location's
    // portals; hover and paths are on the map surface only.
    const auto both = [this](auto&&...) { Render(); };
    const auto map = [this](auto&&...) { UpdateMap(); };
    // Centre and scale changes repaint the minimap too, since its view frame follows them.
    viewConnections_ += view.repaintNeeded.Connect(both);
    viewConnections_ += view.selectionChanged.Connect(both);
    viewConnections_ += view.centerChanged.Connect(both);
    viewConnections_ += view.scaleChanged.Connect(both);
    viewConnections_ += view.pathsChanged.Connect(map);
    viewConnections_ += view.hoverChanged.Connect(map);
    viewConnections_ += view.zoneChanged.Connect([this](ZoneView&) { ViewZoneChanged(); });
    viewConnections_ +=
        view.locationChanged.Connect([this](Location& location) { ViewLocationChanged(location); });

    // Surfaces shown before the viewport existed already have their contexts; the others set up
    // when Qt first initialises them.
    if (HasContext(mapBox)) {
        mapBox.makeCurrent();
        MapInitialize();
        MapResize(mapBox, mapBox.width(), mapBox.height());
    }
    if (HasContext(miniMapBox)) {
        miniMapBox.makeCurrent();
        MiniMapInitialize();
        MiniMapResize(miniMapBox, miniMapBox.width(), miniMapBox.height());
    }
}

ZoneViewport::~ZoneViewport() {
    // Stopping the timer and disconnecting first means no pending DrawAhead or signal reaches the
    // viewport while its objects are torn down.
    aheadTimer_->stop();
    surfaceConnections_.DisconnectAll();
    viewConnections_.DisconnectAll();

    if (mapBox_ != nullptr && mapBox_->context() != nullptr) {
        mapBox_->makeCurrent();
        DeleteMapObjects();
        mapBox_->doneCurrent();
    }
    if (miniMapBox_ != nullptr && miniMapBox_->context() != nullptr) {
        miniMapBox_->makeCurrent();
        // Minimap textures are released with the minimap's context current, the one they were made
        // in.
        miniMap_->ReleaseTextures();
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

const RawBitmap& ZoneViewport::TerrainBitmap() const {
    return miniMap_->TerrainBitmap();
}

const RawBitmap& ZoneViewport::RadiationBitmap() const {
    return miniMap_->RadiationBitmap();
}

const RawBitmap& ZoneViewport::MonsterBitmap() const {
    return miniMap_->MonsterBitmap();
}

// Takes effect at the next RenderMap. With false, frames go through DrawDirect and nothing is
// drawn ahead.
void ZoneViewport::UseMapTiles(bool use) {
    mapTiles_ = use;
}

// Does nothing before the map's context has made the cache.
void ZoneViewport::ForgetMapTiles() {
    if (tiles_ != nullptr) {
        tiles_->Clear();
    }
}

// Zero before the map's context has set up the cache, or after its release.
int64_t ZoneViewport::DrawnTilePixels() const {
    return tiles_ != nullptr ? tiles_->DrawnPixels() : 0;
}

bool ZoneViewport::MapBlurred() const {
    return tiles_ != nullptr && tiles_->Blurred();
}

size_t ZoneViewport::MapTileTextures() const {
    return tiles_ != nullptr ? tiles_->TileCount() : 0;
}

// Render repaints both surfaces; UpdateMap repaints only the map, for the overlays that exist only
// on the map.
void ZoneViewport::Render() {
    UpdateMap();
    if (miniMapBox_ != nullptr) {
        miniMapBox_->update();
    }
}

void ZoneViewport::UpdateMap() {
    if (mapBox_ != nullptr) {
        mapBox_->update();
    }
}

void ZoneViewport::MapInitialize() {
    SetUpDrawingState();
    // Order matters: the renderer uses the textures and the tile cache uses the renderer, so
    // DeleteMapObjects resets them in reverse.
    textures_ = std::make_unique<SkinTextures>(skin_);
    if (!textures_->Problems().empty()) {
        // Told once the surface is set up: a message box shown now would paint it half made.
        QTimer::singleShot(0, aheadTimer_.get(),
                           [message = textures_->Problems()] { ShowMessageOnce(message); });
    }
    renderer_ = std::make_unique<ZoneRenderer>(skin_, *textures_);
    overlays_ = std::make_unique<ZoneOverlays>(skin_, textures_->Font());
    // The cache owns GL objects in the map's context, so every reset of tiles_ happens with that
    // context current, in the destructor or on release.
    tiles_ = std::make_unique<ZoneTileCache>(*renderer_, OutlineReach(skin_));
}

void ZoneViewport::MapResize(GLSurface& /*surface*/, int width, int height) {
    mapWidth_ = static_cast<uint32_t>(std::max(width, 0));
    mapHeight_ = static_cast<uint32_t>(std::max(height, 0));
    // The projection is rebuilt because the visible rectangle depends on the widget size.
    SetMapViewport();
    mapResized(*this);
    // The minimap's view frame follows the map's new size.
    if (miniMapBox_ != nullptr) {
        miniMapBox_->update();
    }
}

void ZoneViewport::MapRelease() {
    DeleteMapObjects();
}

void ZoneViewport::DeleteMapObjects() {
    // The timer stops first, so no DrawAhead is queued against objects that are about to go.
    aheadTimer_->stop();
    tiles_.reset();
    overlays_.reset();
    renderer_.reset();
    textures_.reset();
}

void ZoneViewport::MiniMapInitialize() {
    SetUpDrawingState();
    miniMap_->CreateTextures();
}

void ZoneViewport::MiniMapResize(GLSurface& surface, int width, int height) {
    miniMapHeight_ = static_cast<uint32_t>(std::max(height, 0));
    miniMapWidth_ = static_cast<uint32_t>(std::max(width, 0));
    SetMiniMapViewport();
    // Qt paints the surface right after its resize.
    surface.update();
    miniMapResized(*this);
}

void ZoneViewport::MiniMapRelease() {
    miniMap_->ReleaseTextures();
}

void ZoneViewport::ViewZoneChanged() {
    // Another zone may come to live where the last one did: the pointer alone does not tell.
    ForgetMapTiles();
    RebuildMiniMap();
    Render();
}

// Tiles are forgotten before the repaint, so the next frame redraws what the location and its
// neighbours painted.
void ZoneViewport::ViewLocationChanged(Location& location) {
    if (tiles_ != nullptr) {
        tiles_->ForgetLocation(location);
    }
    UpdateMiniMapLocation(location);
    Render();
}

void ZoneViewport::RebuildMiniMap() {
    miniMap_->Rebuild();
    UploadMiniMap();
}

void ZoneViewport::UpdateMiniMapLocation(const Location& location) {
    miniMap_->UpdateLocation(location);
    UploadMiniMap();
}

void ZoneViewport::UploadMiniMap() {
    // Without textures, the minimap's context has not been initialised yet; nothing is uploaded.
    if (miniMapBox_ != nullptr && miniMap_->HasTextures()) {
        miniMapBox_->makeCurrent();
        miniMap_->Upload();
    }
}

void ZoneViewport::SetMapViewport() {
    glViewport(0, 0, DevicePixels(*mapBox_, mapWidth_), DevicePixels(*mapBox_, mapHeight_));
    SetMapProjection();
}

void ZoneViewport::SetMiniMapViewport() {
    glViewport(0, 0, DevicePixels(*miniMapBox_, miniMapWidth_),
               DevicePixels(*miniMapBox_, miniMapHeight_));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The minimap draws in a unit square, whatever the surface size.
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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

GridFrame ZoneViewport::MapGridFrame() const {
    const GLsizei width = DevicePixels(*mapBox_, mapWidth_);
    // The ratio comes from the rounded device width, so the frame's scale matches the viewport
    // exactly. With 801 widget pixels and 1001 device pixels it is about 1.2497; a zero width
    // falls back to 1.
    const float pixelRatio =
        mapWidth_ > 0 ? static_cast<float>(width) / static_cast<float>(mapWidth_) : 1.0f;
    return PlaceFrame(VisibleRect(), view_.Scale() * pixelRatio, width,
                      DevicePixels(*mapBox_, mapHeight_));
}

void ZoneViewport::RenderMap() {
    // renderer_ is null until the map's context initialises and again after release.
    if (mapBox_ == nullptr || renderer_ == nullptr) {
        return;
    }
    mapBox_->makeCurrent();
    SetMapViewport();
    const Zone* zone = view_.CurrentZone();
    // With no zone, the frame is only cleared: no overlays are drawn and no drawing ahead is
    // started.
    if (zone == nullptr) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const float scale = view_.Scale();
    const MapRect visible = VisibleRect();
    const ZoneBounds bounds = ClipToZone(visible);
    // Wall-clock seconds let the tile cache age the fog it shows.
    const int64_t now = LocalWallClockSeconds();
    const ZoneTileCache::Scene scene = MapScene(view_, skin_, *textures_);
    // The pixel count recorded here is the baseline DrawAhead measures sharpening against. The
    // timer then starts drawing ahead.
    if (mapTiles_ && tiles_->Usable()) {
        tiles_->Draw(scene, MapGridFrame(), now);
        drawnAtLastFrame_ = tiles_->DrawnPixels();
        aheadTimer_->start();
    } else {
        // Also taken when the GL lacks framebuffer objects; nothing is kept, so no drawing ahead
        // follows.
        tiles_->DrawDirect(scene, MapGridFrame(), now);
    }
    // Overlays are drawn over the layers on every frame and never go into tiles.
    if (view_.Paths()) {
        overlays_->DrawPaths(*zone, {view_.SelectedPath(), view_.SelectedPathPoint(),
                                     view_.HoverTracking() ? view_.Hover() : nullptr});
    }
    if (view_.Grid()) {
        overlays_->DrawGrid(bounds);
    }
    if (view_.Liner()) {
        overlays_->DrawRuler(
            {scale, visible, bounds, static_cast<float>(mapWidth_), static_cast<float>(mapHeight_)},
            view_.Selected());
    }
    if (const Location* selected = view_.Selected()) {
        overlays_->DrawSelection(*selected);
    }
}

// The context may be gone by the time the timer fires, so the guard checks it before making it
// current.
void ZoneViewport::DrawAhead() {
    if (mapBox_ == nullptr || tiles_ == nullptr || view_.CurrentZone() == nullptr ||
        !HasContext(*mapBox_)) {
        return;
    }
    mapBox_->makeCurrent();
    const ZoneTileCache::Scene scene = MapScene(view_, skin_, *textures_);
    const GridFrame frame = MapGridFrame();
    const int64_t now = LocalWallClockSeconds();
    const auto start = std::chrono::steady_clock::now();
    bool sharpened = false;
    ZoneTileCache::Ahead drawn = ZoneTileCache::Ahead::Nothing;
    // At least one step always runs, then more until a step draws nothing or about 10 ms have
    // passed.
    do {
        drawn = tiles_->DrawAhead(scene, frame, now);
        sharpened = sharpened || drawn == ZoneTileCache::Ahead::Sharpened;
    } while (drawn != ZoneTileCache::Ahead::Nothing &&
             std::chrono::steady_clock::now() - start < kAheadSlice);
    // The timer is restarted only while work remains. Nothing ends the chain until the next tiled
    // frame starts it again.
    if (drawn != ZoneTileCache::Ahead::Nothing) {
        aheadTimer_->start();
    }
    // Repaints once everything visible is sharp, or once the pixels drawn since the last frame
    // reach half the frame. A 1000 by 600 frame repaints after 300000 pixels, and each repaint
    // resets the baseline.
    if (sharpened &&
        (tiles_->VisibleSharp() || (tiles_->DrawnPixels() - drawnAtLastFrame_) * kSharpeningSteps >=
                                       static_cast<int64_t>(frame.width) * frame.height)) {
        UpdateMap();
    }
}

void ZoneViewport::RenderMiniMap() {
    if (miniMapBox_ == nullptr) {
        return;
    }
    miniMapBox_->makeCurrent();
    SetMiniMapViewport();
    // The map's visible rectangle is passed, so the minimap can show the view frame.
    miniMap_->Draw(VisibleRect());
}

} // namespace orvelle
