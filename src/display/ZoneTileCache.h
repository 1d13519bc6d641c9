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
// drawn without them. Tiles are forgotten when the zone or the layers change, in part when a
// location changes, and where the fog they show has aged by a day.
//
// When only the grid changes (a zoom, or a move by a fraction of a pixel), the tiles of the
// earlier grids stay for a while as stand-ins: the frame shows them stretched onto the new grid
// at once, and the tiles of the new grid that replace them are drawn ahead while the program is
// idle, the visible ones nearest the middle first. A part of the frame that no stand-in holds is
// drawn sharp at once; a stand-in goes as soon as sharp tiles cover what it showed, or when it
// leaves the frame, so once the visible tiles are sharp the frame is the one drawn afresh.
//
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

    // What one step of DrawAhead did.
    enum class Ahead {
        Nothing,   // every tile around the last frame is drawn
        Drawn,     // drew (part of) a tile
        Sharpened, // drew a part that the last frame showed stretched from another grid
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
    // Draws the part of one tile around the last frame that is not held yet, the visible tiles
    // nearest its middle first; Nothing once there is nothing left around it, or the scene or
    // grid is no longer the last frame's.
    Ahead DrawAhead(const Scene& scene, const GridFrame& frame, int64_t now);

    // The last frame showed parts stretched from the tiles of another grid.
    bool Blurred() const { return blurred_; }
    // Every part of the last frame is held by tiles of its grid now: a frame drawn again is sharp.
    bool VisibleSharp() const;

    // Forgets every tile.
    void Clear();
    // Forgets what the location and its eight neighbours (whose road forms follow it) painted.
    void ForgetLocation(const Location& location);

    // Pixels drawn into tiles since the cache was made, for tests and measurements.
    int64_t DrawnPixels() const { return drawnPixels_; }
    // Tile textures held, stand-ins included, for tests and measurements.
    size_t TileCount() const { return tiles_.size(); }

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
        uint32_t grid = 0; // the grid it belongs to: the current one or a stand-in's
    };

    // A grid whose tiles stand in for the current grid's until these are drawn.
    struct StandIn {
        uint32_t id = 0;
        TileGrid grid;
    };

    // A tile around the last frame, in the order DrawAhead draws them.
    struct Slot {
        int64_t column = 0;
        int64_t row = 0;
        bool visible = false;
        int64_t distance = 0; // from the middle of the frame, squared, in half pixels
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
    // Moves to another grid for the same zone and layers, keeping the tiles drawn so far as
    // stand-ins.
    void Regrid(const Scene& scene, const TileGrid& grid);
    const TileGrid* StandInGrid(uint32_t id) const;
    void DropEmptyStandIns();
    const Tile* Find(uint32_t grid, int64_t column, int64_t row) const;
    Tile* Find(uint32_t grid, int64_t column, int64_t row);
    Tile& Acquire(int64_t column, int64_t row);
    // Returns a tile to the pool of the current grid, holding nothing.
    void Release(Tile& tile);
    // Deletes the textures of pooled tiles beyond what the current grid needs.
    void Trim();
    void ExpireFog(int64_t now);
    // Releases the stand-ins that can no longer show in the last frame, or that sharp tiles
    // cover there, and those stretched farthest beyond their allowance.
    void PruneStandIns();
    // Whether the tiles of the current grid hold every pixel of the rectangle.
    bool Sharp(const GridRect& rect) const;
    // Whether the tiles of one stand-in grid hold what the rectangle of the current grid shows.
    bool StandsIn(const StandIn& standIn, const GridRect& rect) const;
    // The chunks of `missing` that no single stand-in grid holds where the last frame shows them.
    Chunks Uncovered(const GridRect& tileRect, const Chunks& missing) const;
    void PlanAhead(const GridFrame& frame);
    // Makes the chunks of the tile meeting the rectangle valid; true when anything was drawn.
    bool Fill(Tile& tile, const GridRect& rect, int64_t now);
    bool FillChunks(Tile& tile, const Chunks& missing, int64_t now);
    // Fills in blocks of rows that miss the same chunks, so that an L or a ring of missing chunks
    // does not take what lies between along.
    void FillInBlocks(Tile& tile, const Chunks& missing, int64_t now);
    void Blit(const Tile& tile, const GridRect& rect, const GridFrame& frame, GLuint target) const;
    // Copies the valid chunks of the tile inside the rectangle.
    void BlitValid(const Tile& tile, const GridRect& rect, const GridFrame& frame,
                   GLuint target) const;
    // Draws the stand-ins stretched onto the frame, inside the rectangle, those of the grids
    // nearest the current scale last.
    void DrawStandIns(const GridRect& rect, const GridFrame& frame) const;
    static GridRect TileRect(int64_t column, int64_t row);
    static Chunks ChunksMeeting(const GridRect& tileRect, const GridRect& rect);
    // The smallest block of the chunks in grid pixels; empty for none.
    static GridRect ChunkBlock(const GridRect& tileRect, const Chunks& chunks);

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
    uint32_t gridId_ = 0;
    uint32_t lastGridId_ = 0;
    // Drawn stretched worst first: farthest from the current scale, then oldest.
    std::vector<StandIn> standIns_;
    GridRect groundPixels_;
    GridRect shown_;      // the pixels of the last frame that the zone can paint
    GridRect ahead_;      // the pixels around the last frame worth drawing ahead
    size_t capacity_ = 0; // tiles meeting ahead_
    std::vector<Slot> plan_;
    bool blurred_ = false;
    uint64_t frameCount_ = 0;
    int64_t drawnPixels_ = 0;
};

} // namespace orvelle
