#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Grid cells, routes and the per-cell record a wave search leaves behind. A search fills a
// PathMap; TracePath turns it into a GridRoute that belongs to the caller.
namespace orvelle {

// A cell of a search grid: X is the column, Y the row, both from 0.
struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const GridPoint&) const = default;
};

// The cells of a route, start first and target last, each a neighbour of the one before.
// Empty when the target cannot be reached.
using GridRoute = std::vector<GridPoint>;

// Direction codes 0..7 run clockwise from "up"; code d steps by (DirDX[d], DirDY[d]).
inline constexpr std::array<int32_t, 8> kDirDx = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr std::array<int32_t, 8> kDirDy = {-1, -1, 0, 1, 1, 1, 0, -1};
// The order in which a reached cell offers its neighbours: straight steps before diagonals.
// It decides between equally cheap routes.
inline constexpr std::array<int32_t, 8> kExpandOrder = {0, 2, 4, 6, 1, 3, 5, 7};

struct PathCell {
    int32_t stepIndex = -1; // steps from the start; -1 while the cell has not been reached
    int32_t dir = 0;        // direction code of the step that reached the cell

    bool operator==(const PathCell&) const = default;
};

// One PathCell per grid cell, rows 0..MaxY of cells 0..MaxX.
class PathMap {
public:
    PathMap() = default;
    PathMap(int32_t maxX, int32_t maxY) { Reset(maxX, maxY); }

    // Resizes to the bounds and marks every cell unreached; the storage is kept for reuse.
    void Reset(int32_t maxX, int32_t maxY);

    int32_t MaxX() const { return maxX_; }
    int32_t MaxY() const { return maxY_; }
    bool Contains(int32_t gx, int32_t gy) const {
        return gx >= 0 && gx <= maxX_ && gy >= 0 && gy <= maxY_;
    }
    PathCell& At(int32_t gx, int32_t gy) { return cells_[Index(gx, gy)]; }
    const PathCell& At(int32_t gx, int32_t gy) const { return cells_[Index(gx, gy)]; }

    bool operator==(const PathMap&) const = default;

private:
    size_t Index(int32_t gx, int32_t gy) const {
        return static_cast<size_t>(gy) * static_cast<size_t>(maxX_ + 1) + static_cast<size_t>(gx);
    }

    int32_t maxX_ = -1;
    int32_t maxY_ = -1;
    std::vector<PathCell> cells_;
};

// The route to the target read back from a filled map by following each cell's Dir backwards;
// empty when the target was not reached or lies outside the map.
GridRoute TracePath(const PathMap& map, GridPoint target);

} // namespace orvelle
