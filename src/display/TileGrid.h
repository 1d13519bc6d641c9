#pragma once

#include "display/MapGeometry.h"

#include <cstdint>

// How map frames are cut into tiles that keep their place on the map plane: at one scale and
// sub-pixel phase every frame puts the map on the same grid of pixels, so a tile covers the same
// map area with the same pixels whichever frame draws it, and a frame panned by whole pixels can
// reuse the tiles of the last one. Plain arithmetic, free of GL.
namespace orvelle {

// The pixel grid of frames: device pixels per location and where pixel 0 of the grid lies on the
// map plane, (phaseX, phaseY) / kPhaseSteps of a pixel right of and below the map's origin.
struct TileGrid {
    static constexpr int kTileSize = 512;
    static constexpr int kChunkSize = 32;
    static constexpr int kChunksPerSide = kTileSize / kChunkSize;
    // Frames whose phase differs by less than half a step share a grid; the picture moves by at
    // most a 32nd of a pixel for it, and a pan by whole pixels keeps the grid despite the
    // rounding of the view's centre.
    static constexpr int kPhaseSteps = 16;

    float scale = 32;
    int phaseX = 0;
    int phaseY = 0;

    // The map point (drawing-plane x, map y) of a grid pixel corner.
    double MapX(double gridX) const;
    double MapY(double gridY) const;
    // The grid pixel column or row of a map x or map y.
    double GridX(double mapX) const;
    double GridY(double mapY) const;

    bool operator==(const TileGrid&) const = default;
};

// A rectangle of grid pixels, left and top included, right and bottom not.
struct GridRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    GridRect Intersect(const GridRect& other) const;
    GridRect Grow(int64_t pixels) const;
    bool operator==(const GridRect&) const = default;
};

// A frame on its grid: the grid pixel under its top-left pixel and its size in pixels.
struct GridFrame {
    TileGrid grid;
    int64_t left = 0;
    int64_t top = 0;
    int width = 0;
    int height = 0;

    GridRect Rect() const { return {left, top, left + width, top + height}; }
};

// The grid and place of a frame showing the visible rectangle at scale device pixels per
// location on a surface of width x height device pixels.
GridFrame PlaceFrame(const MapRect& visible, float scale, int width, int height);

// The grid pixels the locations of the zone can paint, with `reach` pixels around them for lines
// drawn on their borders.
GridRect ZonePixels(const TileGrid& grid, int reach);
// The grid pixels a block of locations paints, with `reach` pixels around.
GridRect CellPixels(const TileGrid& grid, const CellBlock& cells, int reach);
// The locations whose pixels, `reach` pixels around each, can meet the rectangle.
CellBlock CellsMeeting(const TileGrid& grid, const GridRect& rect, int reach);
// The smallest rectangle of pixels of grid `to` holding the map area of a rectangle of pixels of
// grid `from`.
GridRect RemapRect(const GridRect& rect, const TileGrid& from, const TileGrid& to);

} // namespace orvelle
