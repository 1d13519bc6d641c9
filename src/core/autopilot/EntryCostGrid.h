#pragma once

#include "core/autopilot/PathMap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What entering each cell of a grid costs, computed once before a search, for costs that do not
// depend on the direction of the step: 0 or more, negative for a cell that cannot be entered.
// Cells are stored column by column inside a ring of blocked cells, the layout CostGridSearch
// works in, so that it takes the grid over as it is.
namespace orvelle {

class EntryCostGrid {
public:
    static constexpr int32_t kBlocked = -1;

    // Every cell of 0..maxX by 0..maxY blocked.
    EntryCostGrid(int32_t maxX, int32_t maxY);

    int32_t MaxX() const { return maxX_; }
    int32_t MaxY() const { return maxY_; }
    bool Contains(GridPoint cell) const {
        return cell.x >= 0 && cell.x <= maxX_ && cell.y >= 0 && cell.y <= maxY_;
    }

    int32_t At(GridPoint cell) const { return costs_[Index(cell)]; }
    void Set(GridPoint cell, int32_t cost) { costs_[Index(cell)] = cost; }
    // The cells 0..maxY of column gx, to be filled in one go.
    std::span<int32_t> Column(int32_t gx) {
        return {costs_.data() + Index({gx, 0}), static_cast<size_t>(maxY_) + 1};
    }

    // The grid as the wave search's cost function.
    int32_t operator()(int32_t gx, int32_t gy, int32_t /*dir*/) const { return At({gx, gy}); }

    // The layout: cell (gx, gy) at Index, a column Stride cells long, the ring included; Cells
    // is the storage, for a search to take over.
    int32_t Stride() const { return maxY_ + 3; }
    size_t Index(GridPoint cell) const {
        return static_cast<size_t>(cell.x + 1) * static_cast<size_t>(Stride()) +
               static_cast<size_t>(cell.y + 1);
    }
    std::vector<int32_t>& Cells() { return costs_; }

private:
    int32_t maxX_;
    int32_t maxY_;
    std::vector<int32_t> costs_;
};

} // namespace orvelle
