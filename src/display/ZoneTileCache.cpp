#include "display/ZoneTileCache.h"

#include "display/ZoneRenderer.h"
#include "model/Location.h"

#include <GL/glu.h>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

constexpr int kTile = TileGrid::kTileSize;
constexpr int kChunk = TileGrid::kChunkSize;
constexpr int kChunks = TileGrid::kChunksPerSide;
// Without a depth test the tiles need no depth buffer.
static_assert(!ZoneRenderer::kDepthTest);
// Drawn ahead around a frame, so that a pan of a few pixels finds its tiles ready.
constexpr int64_t kAhead = 256;

int64_t FloorDiv(int64_t value, int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

QOpenGLFunctions& Functions() {
    return *QOpenGLContext::currentContext()->functions();
}

// Keeps the framebuffer, viewport and matrices of the caller while tiles are drawn.
class SavedTarget {
public:
    SavedTarget() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~SavedTarget() {
        Bind();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    SavedTarget(const SavedTarget&) = delete;
    SavedTarget& operator=(const SavedTarget&) = delete;

    GLuint Framebuffer() const { return static_cast<GLuint>(framebuffer_); }

    void Bind() const {
        Functions().glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }

private:
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {};
};

GLuint MakeTileTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The map surface's format: blending into a tile is blending into the surface, and a copy
    // between equal formats is a plain copy of bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kTile, kTile, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Copied texel for pixel: nothing to filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Calls visit(column, row) for the tiles meeting the rectangle.
template <class Visit> void ForEachTile(const GridRect& rect, Visit&& visit) {
    if (rect.Empty()) {
        return;
    }
    for (int64_t row = FloorDiv(rect.top, kTile); row <= FloorDiv(rect.bottom - 1, kTile); ++row) {
        for (int64_t column = FloorDiv(rect.left, kTile); column <= FloorDiv(rect.right - 1, kTile);
             ++column) {
            visit(column, row);
        }
    }
}

} // namespace

ZoneTileCache::ZoneTileCache(ZoneRenderer& renderer, int outlineReach)
    : renderer_(renderer), outlineReach_(outlineReach) {
    QOpenGLFunctions& gl = Functions();
    if (!gl.hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) {
        return;
    }
    gl.glGenFramebuffers(1, &framebuffer_);
    // The first tile's texture shows whether tiles can be drawn into at all.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    tiles_.push_back({0, 0, MakeTileTexture(), {}, 0, 0});
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                              tiles_.front().texture, 0);
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    const QOpenGLContext& context = *QOpenGLContext::currentContext();
    copies_ = context.format().majorVersion() >= 3 ||
              context.hasExtension("GL_ARB_framebuffer_object") ||
              context.hasExtension("GL_EXT_framebuffer_blit");
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        gl.glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
}

ZoneTileCache::~ZoneTileCache() {
    for (Tile& tile : tiles_) {
        glDeleteTextures(1, &tile.texture);
    }
    if (framebuffer_ != 0) {
        Functions().glDeleteFramebuffers(1, &framebuffer_);
    }
}

int ZoneTileCache::RoadReach(const TileGrid& grid) {
    return static_cast<int>(std::ceil(kRoadOverhang * grid.scale)) + 1;
}

int ZoneTileCache::Reach(const TileGrid& grid) const {
    return std::max(outlineReach_, RoadReach(grid));
}

int64_t ZoneTileCache::DrawLocations(const Scene& scene, const TileGrid& grid,
                                     const GridRect& shown, const GridRect& drawn, int64_t now) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(
        grid.MapX(static_cast<double>(shown.left)), grid.MapX(static_cast<double>(shown.right)),
        -grid.MapY(static_cast<double>(shown.bottom)), -grid.MapY(static_cast<double>(shown.top)));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const CellBlock outlined = CellsMeeting(grid, drawn, Reach(grid));
    if (scene.zone == nullptr || outlined.left > outlined.right || outlined.top > outlined.bottom) {
        return ZoneRenderer::kNever;
    }
    return renderer_.Draw(*scene.zone, scene.layers, CellsMeeting(grid, drawn, RoadReach(grid)),
                          outlined, scene.markerSize, now);
}

bool ZoneTileCache::Matches(const Scene& scene, const TileGrid& grid) const {
    return started_ && scene == scene_ && grid == grid_;
}

void ZoneTileCache::Start(const Scene& scene, const TileGrid& grid) {
    Clear();
    scene_ = scene;
    grid_ = grid;
    // The pixels every one of which some location's ground covers, kept clear of the zone's
    // border so that rounding cannot matter.
    groundPixels_ = ZonePixels(grid_, -2);
    started_ = true;
}

void ZoneTileCache::Clear() {
    for (Tile& tile : tiles_) {
        tile.valid.reset();
    }
    started_ = false;
}

void ZoneTileCache::ForgetLocation(const Location& location) {
    if (!started_) {
        return;
    }
    const GridRect rect =
        CellPixels(grid_, {location.X() - 1, location.Y() - 1, location.X() + 1, location.Y() + 1},
                   Reach(grid_));
    for (Tile& tile : tiles_) {
        tile.valid &= ~ChunksMeeting(TileRect(tile.column, tile.row), rect);
    }
}

GridRect ZoneTileCache::TileRect(int64_t column, int64_t row) {
    return {column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile};
}

ZoneTileCache::Chunks ZoneTileCache::ChunksMeeting(const GridRect& tileRect, const GridRect& rect) {
    const GridRect r = rect.Intersect(tileRect);
    if (r.Empty()) {
        return {};
    }
    const auto first = [&](int64_t v, int64_t origin) { return (v - origin) / kChunk; };
    const int64_t x0 = first(r.left, tileRect.left);
    const int64_t x1 = first(r.right - 1, tileRect.left);
    const int64_t y0 = first(r.top, tileRect.top);
    const int64_t y1 = first(r.bottom - 1, tileRect.top);
    Chunks chunks;
    for (int64_t y = y0; y <= y1; ++y) {
        for (int64_t x = x0; x <= x1; ++x) {
            chunks.set(static_cast<size_t>(y * kChunks + x));
        }
    }
    return chunks;
}

ZoneTileCache::Tile& ZoneTileCache::Acquire(int64_t column, int64_t row, size_t capacity) {
    for (Tile& tile : tiles_) {
        if (tile.column == column && tile.row == row) {
            tile.lastUse = frameCount_;
            return tile;
        }
    }
    Tile* reused = nullptr;
    if (tiles_.size() >= capacity) {
        // The tile left longest ago, but none the current frame shows.
        for (Tile& tile : tiles_) {
            if (tile.lastUse < frameCount_ &&
                (reused == nullptr || tile.lastUse < reused->lastUse)) {
                reused = &tile;
            }
        }
    }
    if (reused == nullptr) {
        tiles_.push_back({0, 0, MakeTileTexture(), {}, 0, 0});
        reused = &tiles_.back();
    }
    reused->column = column;
    reused->row = row;
    reused->valid.reset();
    reused->lastUse = frameCount_;
    return *reused;
}

bool ZoneTileCache::Fill(Tile& tile, const GridRect& rect, int64_t now) {
    const GridRect tileRect = TileRect(tile.column, tile.row);
    const Chunks missing = ChunksMeeting(tileRect, rect) & ~tile.valid;
    if (missing.none()) {
        return false;
    }
    // The smallest block of chunks holding every missing one; the valid chunks inside it come out
    // as they were.
    int x0 = kChunks;
    int y0 = kChunks;
    int x1 = -1;
    int y1 = -1;
    for (int index = 0; index < kChunks * kChunks; ++index) {
        if (!missing.test(static_cast<size_t>(index))) {
            continue;
        }
        x0 = std::min(x0, index % kChunks);
        x1 = std::max(x1, index % kChunks);
        y0 = std::min(y0, index / kChunks);
        y1 = std::max(y1, index / kChunks);
    }
    const GridRect block{tileRect.left + x0 * kChunk, tileRect.top + y0 * kChunk,
                         tileRect.left + (x1 + 1) * kChunk, tileRect.top + (y1 + 1) * kChunk};

    QOpenGLFunctions& gl = Functions();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tile.texture, 0);
    glViewport(0, 0, kTile, kTile);
    // Rows count up from the bottom of the texture, which holds the tile's bottom row.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0 * kChunk, kTile - (y1 + 1) * kChunk, (x1 - x0 + 1) * kChunk,
              (y1 - y0 + 1) * kChunk);
    // Where the ground covers every pixel the clear would be painted over.
    if (!scene_.opaqueGround || block.Intersect(groundPixels_) != block) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const int64_t fogChange = DrawLocations(scene_, grid_, tileRect, block, now);
    glDisable(GL_SCISSOR_TEST);

    tile.fogChange = tile.valid.none() ? fogChange : std::min(tile.fogChange, fogChange);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            tile.valid.set(static_cast<size_t>(y * kChunks + x));
        }
    }
    drawnPixels_ += (block.right - block.left) * (block.bottom - block.top);
    return true;
}

void ZoneTileCache::Blit(const Tile& tile, const GridRect& rect, const GridFrame& frame,
                         GLuint target) const {
    const GridRect tileRect = TileRect(tile.column, tile.row);
    const GridRect r = rect.Intersect(tileRect);
    if (r.Empty()) {
        return;
    }
    // Both count rows up from the bottom: the tile's from its own, the frame's from its height.
    const auto tileX = [&](int64_t x) { return static_cast<GLint>(x - tileRect.left); };
    const auto tileY = [&](int64_t y) { return static_cast<GLint>(tileRect.bottom - y); };
    const auto frameX = [&](int64_t x) { return static_cast<GLint>(x - frame.left); };
    const auto frameY = [&](int64_t y) { return static_cast<GLint>(frame.top + frame.height - y); };
    if (copies_) {
        QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                  tile.texture, 0);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        gl.glBlitFramebuffer(tileX(r.left), tileY(r.bottom), tileX(r.right), tileY(r.top),
                             frameX(r.left), frameY(r.bottom), frameX(r.right), frameY(r.top),
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    // A quad texel for pixel, in a projection of frame pixels with y up.
    const auto s = [&](int64_t x) {
        return static_cast<float>(tileX(x)) / static_cast<float>(kTile);
    };
    const auto t = [&](int64_t y) {
        return static_cast<float>(tileY(y)) / static_cast<float>(kTile);
    };
    const auto x = [&](int64_t v) { return static_cast<float>(frameX(v)); };
    const auto y = [&](int64_t v) { return static_cast<float>(frameY(v)); };
    glBindTexture(GL_TEXTURE_2D, tile.texture);
    glBegin(GL_QUADS);
    glTexCoord2f(s(r.left), t(r.top));
    glVertex2f(x(r.left), y(r.top));
    glTexCoord2f(s(r.right), t(r.top));
    glVertex2f(x(r.right), y(r.top));
    glTexCoord2f(s(r.right), t(r.bottom));
    glVertex2f(x(r.right), y(r.bottom));
    glTexCoord2f(s(r.left), t(r.bottom));
    glVertex2f(x(r.left), y(r.bottom));
    glEnd();
}

void ZoneTileCache::Draw(const Scene& scene, const GridFrame& frame, int64_t now) {
    if (!Matches(scene, frame.grid)) {
        Start(scene, frame.grid);
    }
    ++frameCount_;
    for (Tile& tile : tiles_) {
        if (tile.valid.any() && tile.fogChange <= now) {
            tile.valid.reset();
        }
    }
    const GridRect frameRect = frame.Rect();
    const GridRect zone = ZonePixels(grid_, Reach(grid_));
    const GridRect shown = frameRect.Intersect(zone);
    ahead_ = frameRect.Grow(kAhead).Intersect(zone);
    size_t capacity = 0;
    ForEachTile(ahead_, [&](int64_t, int64_t) { ++capacity; });

    SavedTarget target;
    std::vector<Tile*>& visible = visible_;
    visible.clear();
    ForEachTile(shown, [&](int64_t column, int64_t row) {
        Tile& tile = Acquire(column, row, capacity);
        Fill(tile, shown, now);
        visible.push_back(&tile);
    });

    target.Bind();
    if (shown != frameRect) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, frame.width, 0, frame.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (const Tile* tile : visible) {
        Blit(*tile, shown, frame, target.Framebuffer());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
}

void ZoneTileCache::DrawDirect(const Scene& scene, const GridFrame& frame, int64_t now) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DrawLocations(scene, frame.grid, frame.Rect(), frame.Rect(), now);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

bool ZoneTileCache::DrawAhead(const Scene& scene, const GridFrame& frame, int64_t now) {
    if (!Matches(scene, frame.grid)) {
        return false;
    }
    size_t capacity = 0;
    ForEachTile(ahead_, [&](int64_t, int64_t) { ++capacity; });
    bool drawn = false;
    SavedTarget target;
    ForEachTile(ahead_, [&](int64_t column, int64_t row) {
        if (drawn) {
            return;
        }
        for (Tile& tile : tiles_) {
            if (tile.column == column && tile.row == row && tile.valid.any() &&
                tile.fogChange <= now) {
                tile.valid.reset();
            }
        }
        drawn = Fill(Acquire(column, row, capacity), ahead_, now);
    });
    return drawn;
}

} // namespace orvelle
