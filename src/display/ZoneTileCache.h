#pragma once

#include "display/LocationLayers.h"
#include "display/TileGrid.h"

#include <GL/gl.h>
#include <bitset>
#include <cstdint>
#include <deque>
#include <vector>

// The location layers of map frames kept between frames as tiles: textures of a fixed size that
// keep their place on the map plane (TileGrid), drawn by the zone renderer through a framebuffer
// object and copied to the frame texel for pixel. A frame draws only what no tile holds yet; a
// tile is exactly what drawing that part afresh would give, so a frame from tiles is the frame
// drawn without them. Tiles are forgotten when the zone, the layers, the scale or the grid's
// phase change, in part when a location changes, and where the fog they show has aged by a day.
// Owns its textures and framebuffer object in the GL context current when it was made; destroy
// it with that context current.
namespace orvelle {

class Location;
class Zone;
class ZoneRenderer;

class ZoneTileCache {
public:
    // What the tiles show.
    struct Scene {
        const Zone* zone = nullptr;
        LocationLayers layers;
        float markerSize = 0;
        // The ground hides whatever lies below it (as in simple drawing or with opaque images).
        bool opaqueGround = false;
        bool operator==(const Scene&) const = default;
    };

    // outlineReach: pixels around its location that a location's export outline can touch.
    ZoneTileCache(ZoneRenderer& renderer, int outlineReach);
    ~ZoneTileCache();
    ZoneTileCache(const ZoneTileCache&) = delete;
    ZoneTileCache& operator=(const ZoneTileCache&) = delete;

    // False where the GL has no framebuffer objects; the caller then draws with DrawDirect.
    bool Usable() const { return framebuffer_ != 0; }

    // Draws the location layers of the frame into the framebuffer bound on entry, whose viewport
    // is the frame, and leaves it bound with the viewport and matrices as they were. Pixels
    // outside the zone show the clear colour.
    void Draw(const Scene& scene, const GridFrame& frame, int64_t now);
    // Draws the location layers of the frame straight into the framebuffer bound on entry, on
    // the same pixel grid, keeping no tile: the picture Draw gives, for a GL without framebuffer
    // objects and to compare with. Leaves the matrices as they were.
    void DrawDirect(const Scene& scene, const GridFrame& frame, int64_t now);
    // Draws the part of one tile around the last frame that is not held yet; false once there is
    // nothing left around it, or the scene or grid is no longer the last frame's.
    bool DrawAhead(const Scene& scene, const GridFrame& frame, int64_t now);

    // Forgets every tile.
    void Clear();
    // Forgets what the location and its eight neighbours (whose road forms follow it) painted.
    void ForgetLocation(const Location& location);

    // Pixels drawn into tiles since the cache was made, for tests and measurements.
    int64_t DrawnPixels() const { return drawnPixels_; }

private:
    // Tiles are drawn and known to be valid in square chunks.
    using Chunks = std::bitset<TileGrid::kChunksPerSide * TileGrid::kChunksPerSide>;

    struct Tile {
        int64_t column = 0;
        int64_t row = 0;
        GLuint texture = 0;
        Chunks valid; // a bit per chunk, row by row
        int64_t fogChange = 0;
        uint64_t lastUse = 0;
    };

    // Pixels around its location that a location's road segments can touch, and that anything of
    // a location can touch, at the grid's scale.
    static int RoadReach(const TileGrid& grid);
    int Reach(const TileGrid& grid) const;
    // Draws the locations that can paint the grid pixels `drawn` into a viewport showing `shown`;
    // returns when their fog next changes.
    int64_t DrawLocations(const Scene& scene, const TileGrid& grid, const GridRect& shown,
                          const GridRect& drawn, int64_t now);
    bool Matches(const Scene& scene, const TileGrid& grid) const;
    void Start(const Scene& scene, const TileGrid& grid);
    Tile& Acquire(int64_t column, int64_t row, size_t capacity);
    // Makes the chunks of the tile meeting the rectangle valid; true when anything was drawn.
    bool Fill(Tile& tile, const GridRect& rect, int64_t now);
    void Blit(const Tile& tile, const GridRect& rect, const GridFrame& frame, GLuint target) const;
    static GridRect TileRect(int64_t column, int64_t row);
    static Chunks ChunksMeeting(const GridRect& tileRect, const GridRect& rect);

    ZoneRenderer& renderer_;
    int outlineReach_;
    GLuint framebuffer_ = 0;
    bool copies_ = false; // frames are copied from tiles with glBlitFramebuffer
    // Stable addresses: a frame keeps pointers to the tiles it shows while it makes others.
    std::deque<Tile> tiles_;
    std::vector<Tile*> visible_;
    bool started_ = false;
    Scene scene_;
    TileGrid grid_;
    GridRect groundPixels_;
    GridRect ahead_; // the pixels around the last frame worth drawing ahead
    uint64_t frameCount_ = 0;
    int64_t drawnPixels_ = 0;
};

} // namespace orvelle
