/*
 * Sizes the grid of entry costs to maxX+3 by maxY+3 cells, all blocked, refusing grids above 2^30
 * cells.
 */
#include "core/autopilot/EntryCostGrid.h"

#include <stdexcept>

namespace orvelle {

EntryCostGrid::EntryCostGrid(int32_t maxX, int32_t maxY)
    : maxX_(maxX < 0 || maxY < 0 ? -1 : maxX), maxY_(maxX < 0 || maxY < 0 ? -1 : maxY) {
    const auto cells = (static_cast<uint64_t>(maxX_) + 3) * (static_cast<uint64_t>(maxY_) + 3);
    if (cells > (uint64_t{1} << 30)) {
        throw std::length_error("grid too large for a route search");
    }
    costs_.assign(static_cast<size_t>(cells), kBlocked);
}

} // namespace orvelle
