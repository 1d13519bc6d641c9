#include "display/ZoneTileCache.h"

#include "display/ZoneRenderer.h"
#include "core/model/Location.h"

#include <GL/glu.h>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvelle {

namespace {

constexpr int kTile = TileGrid::kTileSize;
constexpr int kChunk = TileGrid::kChunkSize;
constexpr int kChunks = TileGrid::kChunksPerSide;
// Without a depth test the tiles need no depth buffer.
static_assert(!ZoneRenderer::kDepthTest);
// Drawn ahead around a frame, so that a pan of a few pixels finds its tiles ready.
constexpr int64_t kAhead = 256;
// The place of a pooled tile that holds nothing.
constexpr int64_t kNoPlace = INT64_MIN;
// Tiles of a grid more than twice as fine or as coarse as the frame's say too little of it to
// stand in for its own.
constexpr double kMaxStretch = 2;
// Stand-ins are kept for at most twice as many tiles as the current grid keeps.
constexpr size_t kStandInsPerTile = 2;

// Rounds toward negative infinity, so pixels left of or above the origin fall in the tile before
// it: FloorDiv(-1, 4) = -((1 + 3) / 4) = -1, where -1 / 4 would give 0. The divisor must be
// positive.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Dereferences the current context unchecked, so every caller needs a current GL context.
QOpenGLFunctions& Functions() {
    return *QOpenGLContext::currentContext()->functions();
}

// Keeps the framebuffer, viewport and matrices of the caller while tiles are drawn.
class SavedTarget {
public:
    // Pushes both matrix stacks and leaves modelview as the matrix mode, the mode the destructor
    // also leaves.
    SavedTarget() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    // Rebinds the caller's framebuffer and viewport before popping, undoing any tile target bound
    // since construction.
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

    // Also called mid-scope by Draw to return to the caller's target before copying tiles into it.
    void Bind() const {
        Functions().glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }

private:
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {};
};

// Leaves the new texture bound; its storage has no data, so its pixels are undefined until a fill
// writes them, which is why a tile starts with no valid chunk.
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

// Inclusive on both ends: tiles of scale 3 onto scale 2 give 1.5 and are kept, scale 5 onto 2
// gives 2.5 and is not.
bool Stretchable(const TileGrid& from, const TileGrid& to) {
    const double ratio = static_cast<double>(from.scale) / to.scale;
    return ratio <= kMaxStretch && ratio >= 1 / kMaxStretch;
}

// How far tiles of the grid are stretched onto the other; 0 for none.
double Stretch(const TileGrid& from, const TileGrid& to) {
    // The absolute logarithm ranks halving and doubling alike: scale 1 onto 2 and 2 onto 1 both
    // give ln 2, about 0.69.
    return std::abs(std::log(static_cast<double>(from.scale) / to.scale));
}

// An empty rectangle adds nothing, so the bounds can start from an empty one.
GridRect Bounds(const GridRect& a, const GridRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Calls visit(column, row) for the tiles meeting the rectangle.
template <class Visit> void ForEachTile(const GridRect& rect, Visit&& visit) {
    if (rect.Empty()) {
        return;
    }
    // Right and bottom are exclusive, hence the - 1: with a tile side of 256, columns for left 0
    // and right 256 run from 0 to FloorDiv(255, 256) = 0, a single tile.
    for (int64_t row = FloorDiv(rect.top, kTile); row <= FloorDiv(rect.bottom - 1, kTile); ++row) {
        for (int64_t column = FloorDiv(rect.left, kTile); column <= FloorDiv(rect.right - 1, kTile);
             ++column) {
            visit(column, row);
        }
    }
}

// The chunks of a tile's first row.
constexpr std::bitset<kChunks * kChunks> kFirstRow{(1u << kChunks) - 1};

// Calls visit(first, end, row) for each run of set chunks, chunk columns first to end - 1.
template <class Chunks, class Visit> void ForEachRun(const Chunks& chunks, Visit&& visit) {
    // Runs never cross a row: a set chunk at the end of one row and one at the start of the next
    // give two runs.
    for (int row = 0; row < kChunks; ++row) {
        int column = 0;
        while (column < kChunks) {
            if (!chunks.test(static_cast<size_t>(row * kChunks + column))) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < kChunks && chunks.test(static_cast<size_t>(row * kChunks + column))) {
                ++column;
            }
            visit(first, column, row);
        }
    }
}

} // namespace

ZoneTileCache::ZoneTileCache(ZoneRenderer& renderer, int outlineReach)
    : renderer_(renderer), outlineReach_(outlineReach) {
    QOpenGLFunctions& gl = Functions();
    // Without framebuffer support no tile is made and tiles_ stays empty.
    if (!gl.hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) {
        return;
    }
    gl.glGenFramebuffers(1, &framebuffer_);
    // The first tile's texture shows whether tiles can be drawn into at all.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The test texture stays in the pool as the first tile, placed nowhere and valid nowhere.
    tiles_.push_back({kNoPlace, kNoPlace, MakeTileTexture(), {}, 0, 0, gridId_});
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                              tiles_.front().texture, 0);
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    const QOpenGLContext& context = *QOpenGLContext::currentContext();
    // Blitting between framebuffers needs GL 3 or one of these extensions; without it Blit draws
    // textured quads instead.
    copies_ = context.format().majorVersion() >= 3 ||
              context.hasExtension("GL_ARB_framebuffer_object") ||
              context.hasExtension("GL_EXT_framebuffer_blit");
    // Restores the binding the caller had, whatever the check found.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The test texture stays in tiles_ and is deleted with the others in the destructor.
    if (!complete) {
        gl.glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
}

// Deletes GL objects, so the context that made them must be current.
ZoneTileCache::~ZoneTileCache() {
    for (Tile& tile : tiles_) {
        glDeleteTextures(1, &tile.texture);
    }
    if (framebuffer_ != 0) {
        Functions().glDeleteFramebuffers(1, &framebuffer_);
    }
}

// Pixels roads can overhang a location's border at this scale, rounded up, plus one: an overhang
// of 0.3 at scale 10 gives ceil(3) + 1 = 4.
int ZoneTileCache::RoadReach(const TileGrid& grid) {
    return static_cast<int>(std::ceil(kRoadOverhang * grid.scale)) + 1;
}

// The margin around a pixel rectangle within which a location can change its pixels, by outline or
// by road.
int ZoneTileCache::Reach(const TileGrid& grid) const {
    return std::max(outlineReach_, RoadReach(grid));
}

// Maps the pixel rectangle shown onto the whole viewport; the renderer puts location Y at -Y, so
// grid rows are negated and bottom becomes the lower edge. Only cells within road reach of drawn
// are drawn, but outlines come from the wider block within full reach.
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
    // The projection is already set when nothing is drawn, so whatever was cleared before stays.
    if (scene.zone == nullptr || outlined.left > outlined.right || outlined.top > outlined.bottom) {
        return ZoneRenderer::kNever;
    }
    return renderer_.Draw(*scene.zone, scene.layers, CellsMeeting(grid, drawn, RoadReach(grid)),
                          outlined, scene.markerSize, now);
}

// started_ is false after Clear, so the first Draw always starts afresh.
bool ZoneTileCache::Matches(const Scene& scene, const TileGrid& grid) const {
    return started_ && scene == scene_ && grid == grid_;
}

void ZoneTileCache::Start(const Scene& scene, const TileGrid& grid) {
    // Clear releases every tile to the pool but keeps their textures for the new grid.
    Clear();
    scene_ = scene;
    grid_ = grid;
    // The pixels every one of which some location's ground covers, kept clear of the zone's
    // border so that rounding cannot matter.
    groundPixels_ = ZonePixels(grid_, -2);
    started_ = true;
}

void ZoneTileCache::Regrid(const Scene& scene, const TileGrid& grid) {
    standIns_.push_back({gridId_, grid_});
    gridId_ = ++lastGridId_;
    // Back on a grid whose tiles are still kept: they are exactly what this grid draws.
    for (auto it = standIns_.begin(); it != standIns_.end(); ++it) {
        if (it->grid == grid) {
            gridId_ = it->id;
            standIns_.erase(it);
            break;
        }
    }
    // gridId_ must be final before the loop below, as Release stamps released tiles with it and so
    // returns them to the current grid's pool.
    scene_ = scene;
    grid_ = grid;
    groundPixels_ = ZonePixels(grid_, -2);
    for (Tile& tile : tiles_) {
        const TileGrid* from = tile.grid != gridId_ ? StandInGrid(tile.grid) : nullptr;
        if (tile.grid != gridId_ &&
            (from == nullptr || tile.valid.none() || !Stretchable(*from, grid_))) {
            Release(tile);
        }
    }
    DropEmptyStandIns();
    // Farthest stretched first, and older ids first among equals: DrawStandIns draws in this order
    // so the least stretched picture ends on top, and PruneStandIns drops from the front.
    std::sort(standIns_.begin(), standIns_.end(), [&](const StandIn& a, const StandIn& b) {
        const double stretchA = Stretch(a.grid, grid_);
        const double stretchB = Stretch(b.grid, grid_);
        return stretchA != stretchB ? stretchA > stretchB : a.id < b.id;
    });
}

const TileGrid* ZoneTileCache::StandInGrid(uint32_t id) const {
    for (const StandIn& standIn : standIns_) {
        if (standIn.id == id) {
            return &standIn.grid;
        }
    }
    return nullptr;
}

void ZoneTileCache::DropEmptyStandIns() {
    std::erase_if(standIns_, [&](const StandIn& standIn) {
        return std::none_of(tiles_.begin(), tiles_.end(),
                            [&](const Tile& tile) { return tile.grid == standIn.id; });
    });
}

// Textures are kept for reuse; only Trim and the destructor delete them.
void ZoneTileCache::Clear() {
    for (Tile& tile : tiles_) {
        Release(tile);
    }
    standIns_.clear();
    started_ = false;
    blurred_ = false;
}

// lastUse 0 makes the tile Acquire's first choice, as every frame count is at least one by then.
void ZoneTileCache::Release(Tile& tile) {
    tile.column = kNoPlace;
    tile.row = kNoPlace;
    tile.valid.reset();
    tile.lastUse = 0;
    tile.grid = gridId_;
}

// Only pooled tiles of the current grid are deleted, front first; placed tiles above capacity stay
// until released.
void ZoneTileCache::Trim() {
    size_t held = 0;
    for (const Tile& tile : tiles_) {
        held += tile.grid == gridId_ ? 1 : 0;
    }
    if (held <= capacity_) {
        return;
    }
    size_t surplus = held - capacity_;
    std::erase_if(tiles_, [&](Tile& tile) {
        if (surplus == 0 || tile.grid != gridId_ || tile.column != kNoPlace) {
            return false;
        }
        glDeleteTextures(1, &tile.texture);
        --surplus;
        return true;
    });
}

void ZoneTileCache::ForgetLocation(const Location& location) {
    if (!started_) {
        return;
    }
    // The neighbouring locations are included since their roads and outlines reach into this one's
    // square.
    const CellBlock cells{location.X() - 1, location.Y() - 1, location.X() + 1, location.Y() + 1};
    for (Tile& tile : tiles_) {
        if (tile.valid.none()) {
            continue;
        }
        const TileGrid* grid = tile.grid == gridId_ ? &grid_ : StandInGrid(tile.grid);
        tile.valid &=
            ~ChunksMeeting(TileRect(tile.column, tile.row), CellPixels(*grid, cells, Reach(*grid)));
        if (tile.grid != gridId_ && tile.valid.none()) {
            Release(tile);
        }
    }
}

void ZoneTileCache::ExpireFog(int64_t now) {
    for (Tile& tile : tiles_) {
        if (tile.valid.any() && tile.fogChange <= now) {
            if (tile.grid == gridId_) {
                tile.valid.reset();
            } else {
                Release(tile);
            }
        }
    }
}

GridRect ZoneTileCache::TileRect(int64_t column, int64_t row) {
    // A released tile has no place: nothing of the grid is its.
    if (column == kNoPlace || row == kNoPlace) {
        // An empty rectangle meets nothing, so ChunksMeeting gives an empty set for a released
        // tile.
        return {};
    }
    return {column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile};
}

ZoneTileCache::Chunks ZoneTileCache::ChunksMeeting(const GridRect& tileRect, const GridRect& rect) {
    const GridRect r = rect.Intersect(tileRect);
    if (r.Empty()) {
        return {};
    }
    // r lies inside the tile, so v - origin is never negative and plain division floors: with
    // 32-pixel chunks, left 40 and right 100 give columns 1 to 99 / 32 = 3.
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

// Returns the pixel rectangle bounding the set chunks, or an empty one for an empty set.
GridRect ZoneTileCache::ChunkBlock(const GridRect& tileRect, const Chunks& chunks) {
    int x0 = kChunks;
    int y0 = kChunks;
    int x1 = -1;
    int y1 = -1;
    for (int index = 0; index < kChunks * kChunks; ++index) {
        if (!chunks.test(static_cast<size_t>(index))) {
            continue;
        }
        x0 = std::min(x0, index % kChunks);
        x1 = std::max(x1, index % kChunks);
        y0 = std::min(y0, index / kChunks);
        y1 = std::max(y1, index / kChunks);
    }
    if (x1 < 0) {
        return {};
    }
    return {tileRect.left + x0 * kChunk, tileRect.top + y0 * kChunk,
            tileRect.left + (x1 + 1) * kChunk, tileRect.top + (y1 + 1) * kChunk};
}

// A linear search; tiles_ holds the tiles of every grid, so the grid id is part of the key.
const ZoneTileCache::Tile* ZoneTileCache::Find(uint32_t grid, int64_t column, int64_t row) const {
    for (const Tile& tile : tiles_) {
        if (tile.grid == grid && tile.column == column && tile.row == row) {
            return &tile;
        }
    }
    return nullptr;
}

ZoneTileCache::Tile* ZoneTileCache::Find(uint32_t grid, int64_t column, int64_t row) {
    return const_cast<Tile*>(std::as_const(*this).Find(grid, column, row));
}

// Returns the tile already at the place, else reuses a current-grid tile not used this frame, the
// pooled ones first as their lastUse is 0, then the one used longest ago.
ZoneTileCache::Tile& ZoneTileCache::Acquire(int64_t column, int64_t row) {
    Tile* reused = nullptr;
    size_t held = 0;
    for (Tile& tile : tiles_) {
        if (tile.grid != gridId_) {
            continue;
        }
        if (tile.column == column && tile.row == row) {
            tile.lastUse = frameCount_;
            return tile;
        }
        ++held;
        // A pooled tile first, else the one left longest ago, but none the current frame shows.
        if (tile.lastUse < frameCount_ && (reused == nullptr || tile.lastUse < reused->lastUse)) {
            reused = &tile;
        }
    }
    // A new texture is made when nothing is reusable or when the best candidate still shows a
    // place and the grid holds fewer tiles than capacity_, so the pool grows to capacity before
    // placed tiles are taken.
    if (reused == nullptr || (reused->column != kNoPlace && held < capacity_)) {
        tiles_.push_back({kNoPlace, kNoPlace, MakeTileTexture(), {}, 0, 0, gridId_});
        reused = &tiles_.back();
    }
    reused->column = column;
    reused->row = row;
    // A reused tile keeps its old pixels but none counts as valid.
    reused->valid.reset();
    reused->lastUse = frameCount_;
    return *reused;
}

// An empty rectangle is sharp; once a tile is missing or lacks a chunk, the remaining tiles are
// skipped.
bool ZoneTileCache::Sharp(const GridRect& rect) const {
    bool sharp = true;
    ForEachTile(rect, [&](int64_t column, int64_t row) {
        const Tile* tile = sharp ? Find(gridId_, column, row) : nullptr;
        sharp =
            tile != nullptr && (ChunksMeeting(TileRect(column, row), rect) & ~tile->valid).none();
    });
    return sharp;
}

bool ZoneTileCache::VisibleSharp() const {
    return Sharp(shown_);
}

bool ZoneTileCache::StandsIn(const StandIn& standIn, const GridRect& rect) const {
    // A pixel more around: the stretched picture blends each pixel with its neighbours.
    const GridRect held = RemapRect(rect, grid_, standIn.grid).Grow(1);
    bool covered = true;
    ForEachTile(held, [&](int64_t column, int64_t row) {
        const Tile* tile = covered ? Find(standIn.id, column, row) : nullptr;
        covered =
            tile != nullptr && (ChunksMeeting(TileRect(column, row), held) & ~tile->valid).none();
    });
    return covered;
}

ZoneTileCache::Chunks ZoneTileCache::Uncovered(const GridRect& tileRect,
                                               const Chunks& missing) const {
    if (standIns_.empty() || missing.none()) {
        return missing;
    }
    const auto coveredByOne = [&](const GridRect& rect) {
        return std::any_of(standIns_.begin(), standIns_.end(),
                           [&](const StandIn& standIn) { return StandsIn(standIn, rect); });
    };
    if (coveredByOne(ChunkBlock(tileRect, missing).Intersect(shown_))) {
        return {};
    }
    Chunks uncovered;
    for (int index = 0; index < kChunks * kChunks; ++index) {
        if (!missing.test(static_cast<size_t>(index))) {
            continue;
        }
        const int64_t left = tileRect.left + (index % kChunks) * kChunk;
        const int64_t top = tileRect.top + (index / kChunks) * kChunk;
        if (!coveredByOne(GridRect{left, top, left + kChunk, top + kChunk}.Intersect(shown_))) {
            uncovered.set(static_cast<size_t>(index));
        }
    }
    return uncovered;
}

void ZoneTileCache::PruneStandIns() {
    if (standIns_.empty()) {
        return;
    }
    if (Sharp(shown_)) {
        for (Tile& tile : tiles_) {
            if (tile.grid != gridId_) {
                Release(tile);
            }
        }
        standIns_.clear();
        return;
    }
    size_t kept = 0;
    for (Tile& tile : tiles_) {
        if (tile.grid == gridId_ || tile.column == kNoPlace) {
            continue;
        }
        // The tile's valid part mapped into the current grid and clipped to the frame: what it
        // still shows.
        const GridRect showing = RemapRect(ChunkBlock(TileRect(tile.column, tile.row), tile.valid),
                                           *StandInGrid(tile.grid), grid_)
                                     .Intersect(shown_);
        if (showing.Empty() || Sharp(showing)) {
            Release(tile);
        } else {
            ++kept;
        }
    }
    // Beyond the allowance the stand-ins stretched farthest go first: a part of the frame left
    // without any is drawn sharp at once.
    const size_t allowance = kStandInsPerTile * capacity_;
    for (const StandIn& standIn : standIns_) {
        for (Tile& tile : tiles_) {
            if (kept > allowance && tile.grid == standIn.id) {
                Release(tile);
                --kept;
            }
        }
    }
    DropEmptyStandIns();
}

// Lists every tile of ahead_ as a slot for DrawAhead, shown tiles first, then by squared distance
// of their middle from the frame's.
void ZoneTileCache::PlanAhead(const GridFrame& frame) {
    plan_.clear();
    // Twice the middle of the frame, to stay in whole pixels.
    const int64_t middleX = 2 * frame.left + frame.width;
    const int64_t middleY = 2 * frame.top + frame.height;
    ForEachTile(ahead_, [&](int64_t column, int64_t row) {
        const GridRect rect = TileRect(column, row);
        // Both in doubled pixels: a frame from left 0 with width 100 gives middleX 100, a tile
        // from 0 to 256 gives dx 256 - 100 = 156, twice 78.
        const int64_t dx = rect.left + rect.right - middleX;
        const int64_t dy = rect.top + rect.bottom - middleY;
        plan_.push_back({column, row, !rect.Intersect(shown_).Empty(), dx * dx + dy * dy});
    });
    std::sort(plan_.begin(), plan_.end(), [](const Slot& a, const Slot& b) {
        return a.visible != b.visible ? a.visible : a.distance < b.distance;
    });
}

// Fills the chunks of the rectangle not yet valid; returns whether anything was drawn.
bool ZoneTileCache::Fill(Tile& tile, const GridRect& rect, int64_t now) {
    return FillChunks(tile, ChunksMeeting(TileRect(tile.column, tile.row), rect) & ~tile.valid,
                      now);
}

// Draws the bounding block of the missing chunks into the tile through the cache's framebuffer,
// which stays bound on return.
bool ZoneTileCache::FillChunks(Tile& tile, const Chunks& missing, int64_t now) {
    if (missing.none()) {
        return false;
    }
    // The smallest block of chunks holding every missing one; the valid chunks inside it come out
    // as they were.
    const GridRect tileRect = TileRect(tile.column, tile.row);
    const GridRect block = ChunkBlock(tileRect, missing);

    QOpenGLFunctions& gl = Functions();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tile.texture, 0);
    glViewport(0, 0, kTile, kTile);
    // Rows count up from the bottom of the texture, which holds the tile's bottom row.
    glEnable(GL_SCISSOR_TEST);
    // The scissor's y counts from the texture's bottom: with a 256-pixel tile, a block from top 0
    // to bottom 64 starts at 256 - 64 = 192.
    glScissor(static_cast<GLint>(block.left - tileRect.left),
              static_cast<GLint>(tileRect.bottom - block.bottom),
              static_cast<GLsizei>(block.right - block.left),
              static_cast<GLsizei>(block.bottom - block.top));
    // Where the ground covers every pixel the clear would be painted over.
    if (!scene_.opaqueGround || block.Intersect(groundPixels_) != block) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The whole tile is the projection, so the viewport maps one to one onto its pixels, while
    // only cells near the block are drawn.
    const int64_t fogChange = DrawLocations(scene_, grid_, tileRect, block, now);
    glDisable(GL_SCISSOR_TEST);

    // A tile with nothing valid takes the new time; otherwise the earlier of the two, so its
    // oldest chunk decides.
    tile.fogChange = tile.valid.none() ? fogChange : std::min(tile.fogChange, fogChange);
    tile.valid |= ChunksMeeting(tileRect, block);
    drawnPixels_ += (block.right - block.left) * (block.bottom - block.top);
    return true;
}

// Groups consecutive chunk rows with the same pattern into rectangles, one draw each, so valid
// chunks between missing ones are not redrawn: missing columns 1 and 2 in rows 0 and 1 and column
// 0 in row 3 give three draws, rows 0 to 1, then empty row 2, then row 3.
void ZoneTileCache::FillInBlocks(Tile& tile, const Chunks& missing, int64_t now) {
    const auto rowOf = [&](int row) { return (missing >> (row * kChunks)) & kFirstRow; };
    for (int row = 0; row < kChunks;) {
        const Chunks mask = rowOf(row);
        int end = row + 1;
        while (end < kChunks && rowOf(end) == mask) {
            ++end;
        }
        ForEachRun(mask, [&](int first, int last, int) {
            Chunks block;
            for (int y = row; y < end; ++y) {
                for (int x = first; x < last; ++x) {
                    block.set(static_cast<size_t>(y * kChunks + x));
                }
            }
            FillChunks(tile, block, now);
        });
        row = end;
    }
}

// Copies the part of the rectangle inside the tile to the same pixels of the frame, by blit if
// copies_, else by a textured quad in the projection Draw sets up.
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
        // Rows are passed bottom first, as both sides count up; nearest filtering, since sizes
        // match.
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

// Copies the whole rectangle when every chunk it meets is valid, else each row run of valid
// chunks, clipped to it.
void ZoneTileCache::BlitValid(const Tile& tile, const GridRect& rect, const GridFrame& frame,
                              GLuint target) const {
    const GridRect tileRect = TileRect(tile.column, tile.row);
    const Chunks meeting = ChunksMeeting(tileRect, rect);
    const Chunks held = meeting & tile.valid;
    if (held == meeting) {
        Blit(tile, rect, frame, target);
        return;
    }
    ForEachRun(held, [&](int first, int end, int row) {
        const GridRect run{tileRect.left + first * kChunk, tileRect.top + row * kChunk,
                           tileRect.left + end * kChunk, tileRect.top + (row + 1) * kChunk};
        Blit(tile, run.Intersect(rect), frame, target);
    });
}

void ZoneTileCache::DrawStandIns(const GridRect& rect, const GridFrame& frame) const {
    if (rect.Empty()) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(rect.left - frame.left),
              static_cast<GLint>(frame.top + frame.height - rect.bottom),
              static_cast<GLsizei>(rect.right - rect.left),
              static_cast<GLsizei>(rect.bottom - rect.top));
    for (const StandIn& standIn : standIns_) {
        const TileGrid& from = standIn.grid;
        // Frame pixels with y up, as the projection has them.
        const auto x = [&](double v) { return grid_.GridX(from.MapX(v)) - frame.left; };
        const auto y = [&](double v) {
            return static_cast<double>(frame.top + frame.height) - grid_.GridY(from.MapY(v));
        };
        for (const Tile& tile : tiles_) {
            const GridRect tileRect = TileRect(tile.column, tile.row);
            if (tile.grid != standIn.id ||
                RemapRect(tileRect, from, grid_).Intersect(rect).Empty()) {
                continue;
            }
            // A quad of the tile's pixels from (left, top) to (right, bottom).
            const auto quad = [&](double left, double top, double right, double bottom) {
                const auto s = [&](double v) { return (v - tileRect.left) / kTile; };
                const auto t = [&](double v) { return (tileRect.bottom - v) / kTile; };
                glTexCoord2d(s(left), t(top));
                glVertex2d(x(left), y(top));
                glTexCoord2d(s(right), t(top));
                glVertex2d(x(right), y(top));
                glTexCoord2d(s(right), t(bottom));
                glVertex2d(x(right), y(bottom));
                glTexCoord2d(s(left), t(bottom));
                glVertex2d(x(left), y(bottom));
            };
            // Nearest texels, as the tiles are made: under a software renderer blending them
            // costs a third of a frame more, and the stretched picture lasts only until the
            // sharp tiles are drawn.
            glBindTexture(GL_TEXTURE_2D, tile.texture);
            glBegin(GL_QUADS);
            if (tile.valid.all()) {
                quad(static_cast<double>(tileRect.left), static_cast<double>(tileRect.top),
                     static_cast<double>(tileRect.right), static_cast<double>(tileRect.bottom));
            } else {
                for (int row = 0; row < kChunks; ++row) {
                    for (int column = 0; column < kChunks; ++column) {
                        if (!tile.valid.test(static_cast<size_t>(row * kChunks + column))) {
                            continue;
                        }
                        const double left = static_cast<double>(tileRect.left + column * kChunk);
                        const double top = static_cast<double>(tileRect.top + row * kChunk);
                        quad(left, top, left + kChunk, top + kChunk);
                    }
                }
            }
            glEnd();
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

void ZoneTileCache::Draw(const Scene& scene, const GridFrame& frame, int64_t now) {
    if (!Matches(scene, frame.grid)) {
        // Only a grid change with the same zone, layers and ground opacity lets old tiles stand
        // in; anything else starts over.
        if (started_ && frame.grid != grid_ && scene.zone == scene_.zone &&
            scene.layers == scene_.layers && scene.opaqueGround == scene_.opaqueGround) {
            Regrid(scene, frame.grid);
        } else {
            Start(scene, frame.grid);
        }
    }
    // Counted before any Acquire, so lastUse below frameCount_ marks tiles this frame has not
    // used.
    ++frameCount_;
    ExpireFog(now);
    const GridRect frameRect = frame.Rect();
    // Nothing is drawn beyond the zone's pixels grown by the reach, so neither rectangle goes past
    // them.
    const GridRect zone = ZonePixels(grid_, Reach(grid_));
    shown_ = frameRect.Intersect(zone);
    ahead_ = frameRect.Grow(kAhead).Intersect(zone);
    // Capacity is the number of tiles meeting ahead_, recounted each frame.
    capacity_ = 0;
    ForEachTile(ahead_, [&](int64_t, int64_t) { ++capacity_; });
    PruneStandIns();
    Trim();
    PlanAhead(frame);

    // Saved before any fill binds the tile framebuffer, and restored at scope exit.
    SavedTarget target;
    std::vector<Tile*>& visible = visible_;
    visible.clear();
    blurred_ = false;
    GridRect stretched;
    ForEachTile(shown_, [&](int64_t column, int64_t row) {
        const GridRect tileRect = TileRect(column, row);
        const Chunks meeting = ChunksMeeting(tileRect, shown_);
        Tile* tile = Find(gridId_, column, row);
        // What no stand-in holds is drawn now; the rest shows stretched until drawn ahead.
        const Chunks uncovered =
            Uncovered(tileRect, tile != nullptr ? meeting & ~tile->valid : meeting);
        if (tile == nullptr && uncovered.any()) {
            tile = &Acquire(column, row);
        }
        Chunks held;
        if (tile != nullptr) {
            tile->lastUse = frameCount_;
            FillInBlocks(*tile, uncovered, now);
            held = tile->valid;
            visible.push_back(tile);
        }
        if ((meeting & ~held).any()) {
            blurred_ = true;
            stretched = Bounds(stretched, tileRect.Intersect(shown_));
        }
    });

    target.Bind();
    // Only where the zone leaves part of the frame bare does the frame need clearing.
    if (shown_ != frameRect) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Frame pixels with y up, as Blit's quads and DrawStandIns expect.
    glOrtho(0, frame.width, 0, frame.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Tile pixels replace the frame's outright; the states are switched back on afterwards
    // whatever the caller had.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    DrawStandIns(stretched, frame);
    for (const Tile* tile : visible) {
        BlitValid(*tile, shown_, frame, target.Framebuffer());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
}

// Draws the locations straight into the current target without tiles, clearing it first and
// restoring the matrices.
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

// Fills at most one tile per call, taking plan_ from the last Draw, and returns Nothing when all
// are full or the scene or grid has changed since.
ZoneTileCache::Ahead ZoneTileCache::DrawAhead(const Scene& scene, const GridFrame& frame,
                                              int64_t now) {
    if (!Matches(scene, frame.grid)) {
        return Ahead::Nothing;
    }
    SavedTarget target;
    // While the frame shows stand-ins, the part of its tiles it shows goes first, the rest after.
    const bool sharpening = blurred_ && !Sharp(shown_);
    for (const Slot& slot : plan_) {
        for (Tile& tile : tiles_) {
            if (tile.grid == gridId_ && tile.column == slot.column && tile.row == slot.row &&
                tile.valid.any() && tile.fogChange <= now) {
                tile.valid.reset();
            }
        }
        // While the frame is blurred, shown tiles are filled only where shown, so the frame turns
        // sharp before anything ahead is drawn.
        const GridRect& wanted = sharpening && slot.visible ? shown_ : ahead_;
        const Tile* held = Find(gridId_, slot.column, slot.row);
        const GridRect tileRect = TileRect(slot.column, slot.row);
        if (held != nullptr && (ChunksMeeting(tileRect, wanted) & ~held->valid).none()) {
            continue;
        }
        Tile& tile = Acquire(slot.column, slot.row);
        const bool sharpens = blurred_ && (ChunksMeeting(tileRect, shown_) & ~tile.valid).any();
        Fill(tile, wanted, now);
        PruneStandIns();
        return sharpens ? Ahead::Sharpened : Ahead::Drawn;
    }
    return Ahead::Nothing;
}

} // namespace orvelle
