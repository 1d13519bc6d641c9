/*
 * Renders a whole zone off screen tile by tile and passes the picture on row by row. The
 * constructor checks once that its surface and context can be made current, then releases them.
 * Render validates the scale through Side, makes the context current and lets CurrentContext
 * release it after RenderTiles has freed its framebuffer and textures. RenderTiles draws each tile
 * with a margin, reads it back flipped into a band one tile high and hands the band's rows to the
 * sink when a row of tiles is done. Save streams those rows into a PNG that it commits only after
 * a complete run.
 */
#include "display/ZonePicture.h"

#include "display/DisplayMessages.h"
#include "display/GLSurface.h"
#include "display/GLUtils.h"
#include "display/MapGeometry.h"
#include "display/Skin.h"
#include "display/SkinTextures.h"
#include "display/ZoneOverlays.h"
#include "display/ZoneRenderer.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/picture/PictureError.h"
#include "core/picture/PngWriter.h"
#include "core/view/ZoneView.h"

#include <GL/glu.h>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace orvelle {

namespace {

// Locations along a side, both limits included.
constexpr int kZoneSide = kZoneMax - kZoneMin + 1;
// Pixels drawn around each tile and not kept: a line cut at the edge of what is drawn fades out
// over its last pixel or two, which would show where tiles meet.
constexpr int kMargin = 16;

// Releases the context when rendering ends, after every GL object made in it is gone.
class CurrentContext {
public:
    // Declared in Render after MakeCurrent, it also releases the context when RenderTiles throws.
    explicit CurrentContext(QOpenGLContext& context) : context_(context) {}
    ~CurrentContext() { context_.doneCurrent(); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    QOpenGLContext& context_;
};

// std::to_string writes six decimals; trailing zeros and then a bare point are cut. So 2.5 becomes
// "2.500000" and then "2.5", and 32 becomes "32." and then "32". The point stops the cut, so 100
// keeps its zeros.
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace

ZonePicture::ZonePicture(const Skin& skin)
    : skin_(skin), surface_(std::make_unique<QOffscreenSurface>()),
      context_(std::make_unique<QOpenGLContext>()) {
    const QSurfaceFormat format = MapSurfaceFormat();
    surface_->setFormat(format);
    surface_->create();
    context_->setFormat(format);
    if (!surface_->isValid() || !context_->create() || !context_->makeCurrent(surface_.get())) {
        throw PictureError("No OpenGL context can be made to draw the picture of the zone");
    }
    context_->doneCurrent();
}

ZonePicture::~ZonePicture() = default;

uint32_t ZonePicture::Side(float scale) {
    // !(scale > 0) also catches NaN.
    if (!(scale > 0) || !std::isfinite(scale)) {
        throw PictureError("The scale of a picture must be above 0, not " + Number(scale));
    }
    // A scale a hair off a whole number of pixels must not add a column of nothing.
    const double side = std::ceil(kZoneSide * static_cast<double>(scale) - 1e-3);
    if (side > kMaxSide) {
        throw PictureError("At scale " + Number(scale) + " the picture of the zone would be " +
                           Number(side) + " x " + Number(side) + " pixels; it can be at most " +
                           std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) +
                           ". Choose a smaller scale.");
    }
    return static_cast<uint32_t>(side);
}

ZonePicture::Options ZonePicture::OptionsOf(const ZoneView& view, int64_t now) {
    Options options;
    options.scale = view.Scale();
    options.layers = LocationLayers::Of(view);
    options.grid = view.Grid();
    options.paths = view.Paths();
    options.now = now;
    return options;
}

void ZonePicture::MakeCurrent() {
    if (!context_->makeCurrent(surface_.get())) {
        throw PictureError("The OpenGL context of the picture was lost");
    }
}

bool ZonePicture::Render(const Zone& zone, const Options& options, const RowSink& rows,
                         const Progress& progress) {
    // A bad scale throws before the context is made current.
    const uint32_t side = Side(options.scale);
    MakeCurrent();
    const CurrentContext current(*context_);
    return RenderTiles(zone, options, side, rows, progress);
}

bool ZonePicture::Save(const Zone& zone, const Options& options,
                       const std::filesystem::path& target, const Progress& progress) {
    const uint32_t side = Side(options.scale);
    // Commit is reached only after every row was written, Finish ran and progress agreed; a stop
    // or an exception leaves the file uncommitted.
    ReplacingFile file(target);
    PngWriter png(file, side, side, PngWriter::Channels::Rgb);
    int tiles = 0;
    // Remembers the tile total for the last call; with no progress given, it always goes on.
    const Progress counted = [&](int done, int total) {
        tiles = total;
        return !progress || progress(done, total);
    };
    if (!Render(
            zone, options, [&png](const uint8_t* row) { png.WriteRow(row); }, counted)) {
        return false;
    }
    png.Finish();
    // This call comes after the PNG is finished and before Commit, so it can still cancel.
    if (progress && !progress(tiles, tiles)) {
        return false;
    }
    file.Commit();
    return true;
}

bool ZonePicture::RenderTiles(const Zone& zone, const Options& options, uint32_t side,
                              const RowSink& rows, const Progress& progress) {
    // A tile must fit the framebuffer, its texture and the viewport.
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int largest =
        std::min({static_cast<int>(maxTexture), static_cast<int>(maxRenderbuffer),
                  static_cast<int>(maxViewport[0]), static_cast<int>(maxViewport[1])});
    // Example: tileSize 1024, limits of 16384 and a side of 5000 give tile 1024 and a 1056-pixel
    // framebuffer; a limit of 1024 gives tile 992.
    const int tile =
        std::min({std::max(options.tileSize, 1), largest - 2 * kMargin, static_cast<int>(side)});
    // Reached when the limits leave no room inside the margins or the side is 0.
    if (tile < 1) {
        throw PictureError("The OpenGL context cannot draw the picture of the zone");
    }
    const int drawn = tile + 2 * kMargin;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject framebuffer(drawn, drawn, format);
    if (!framebuffer.isValid() || !framebuffer.bind()) {
        throw PictureError("No framebuffer of " + std::to_string(drawn) + " x " +
                           std::to_string(drawn) + " pixels can be made for the picture");
    }

    SetUpDrawingState();
    // The textures are made in this context and freed when RenderTiles returns, before the context
    // is released; texture problems are shown but do not stop the picture.
    const SkinTextures textures(skin_);
    if (!textures.Problems().empty()) {
        ShowMessageOnce(textures.Problems());
    }
    ZoneRenderer renderer(skin_, textures);
    const ZoneOverlays overlays(skin_, textures.Font());
    const float markerSize = MarkerSize(options.scale, skin_.locationSize);

    const size_t rowBytes = static_cast<size_t>(side) * 3;
    const size_t tileSide = static_cast<size_t>(tile);
    // One row of tiles at full width: at side 32768 and tile 1024 it takes 32768 * 3 * 1024 =
    // 100,663,296 bytes.
    std::vector<uint8_t> band(rowBytes * tileSide);
    std::vector<uint8_t> pixels(tileSide * tileSide * 3);
    // Rounded up: side 5000 and tile 1024 give 5 across and 25 tiles, with a last column of 904
    // pixels.
    const int across =
        static_cast<int>((side + static_cast<uint32_t>(tile) - 1) / static_cast<uint32_t>(tile));
    const int total = across * across;
    const double s = options.scale;
    const double unitsDrawn = drawn / s;
    int done = 0;
    for (uint32_t top = 0; top < side; top += static_cast<uint32_t>(tile)) {
        const int height = static_cast<int>(std::min<uint32_t>(tile, side - top));
        for (uint32_t left = 0; left < side; left += static_cast<uint32_t>(tile)) {
            const int width = static_cast<int>(std::min<uint32_t>(tile, side - left));
            // Bound again for every tile because the previous progress call may have bound other
            // framebuffers.
            framebuffer.bind();
            glViewport(0, 0, drawn, drawn);
            // The zone's north-west corner, map point (-180, -181), is the picture's top left;
            // the margin lies around the tile.
            const double mapLeft = kZoneMin + (static_cast<double>(left) - kMargin) / s;
            const double mapTop = kZoneMin - 1 + (static_cast<double>(top) - kMargin) / s;
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // The y range is negated, as the renderers draw row y at -y.
            gluOrtho2D(mapLeft, mapLeft + unitsDrawn, -(mapTop + unitsDrawn), -mapTop);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

            // One location more on every side: road segments, markers and grid lines of a
            // neighbour reach into the tile, and lines must not end at its edge.
            const MapRect around{static_cast<float>(mapLeft - 1), static_cast<float>(mapTop - 1),
                                 static_cast<float>(unitsDrawn + 2),
                                 static_cast<float>(unitsDrawn + 2)};
            const ZoneBounds bounds = ClipToZone(around);
            renderer.Draw(zone, options.layers, VisitedCells(bounds), markerSize, options.now);
            if (options.paths) {
                // An empty highlight draws no selection and no preview.
                overlays.DrawPaths(zone, {});
            }
            if (options.grid) {
                overlays.DrawGrid(bounds);
            }

            // The framebuffer's rows run bottom-up; the tile's top row is the last but the margin.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Alignment 1 keeps rows tight, as tileRowBytes assumes (width 1001 gives 3003 bytes).
            // Example: drawn 1056 and height 904 read rows 136..1039, where a short last tile
            // lies.
            glReadPixels(kMargin, drawn - kMargin - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                         pixels.data());
            const size_t tileRowBytes = static_cast<size_t>(width) * 3;
            // Band row r takes read row height-1-r at byte offset left * 3, so the rows run
            // top-down.
            for (int row = 0; row < height; ++row) {
                std::memcpy(band.data() + static_cast<size_t>(row) * rowBytes + left * 3,
                            pixels.data() + static_cast<size_t>(height - 1 - row) * tileRowBytes,
                            tileRowBytes);
            }
            ++done;
            const bool goOn = !progress || progress(done, total);
            // Whatever the progress did (a dialog painting GL surfaces), drawing goes on and the
            // objects are freed in this context.
            MakeCurrent();
            // The rows of this unfinished row of tiles are never sent.
            if (!goOn) {
                return false;
            }
        }
        // The last band may be shorter than a tile; only its height rows are sent.
        for (int row = 0; row < height; ++row) {
            rows(band.data() + static_cast<size_t>(row) * rowBytes);
        }
    }
    return true;
}

} // namespace orvelle
