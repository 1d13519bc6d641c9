#pragma once

#include "core/autopilot/GridPoint.h"
#include "core/autopilot/PathCell.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The per-cell records a wave search leaves behind. A search fills a PathMap; TracePath turns it
// into a GridRoute that belongs to the caller.
namespace orvelle {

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
