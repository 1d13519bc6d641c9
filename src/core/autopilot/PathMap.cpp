/*
 * Resizes a PathMap to new bounds and reads a route back out of its records.
 */
#include "core/autopilot/PathMap.h"

namespace orvelle {

void PathMap::Reset(int32_t maxX, int32_t maxY) {
    // Any negative bound makes both bounds -1, so the map holds no cells.
    maxX_ = maxX < 0 || maxY < 0 ? -1 : maxX;
    maxY_ = maxX < 0 || maxY < 0 ? -1 : maxY;
    cells_.assign(static_cast<size_t>(maxX_ + 1) * static_cast<size_t>(maxY_ + 1), PathCell{});
}

GridRoute TracePath(const PathMap& map, GridPoint target) {
    if (!map.Contains(target.x, target.y) || map.At(target.x, target.y).stepIndex < 0) {
        return {};
    }
    // A stepIndex of 3 gives a route of 4 cells.
    GridRoute path(static_cast<size_t>(map.At(target.x, target.y).stepIndex) + 1);
    GridPoint cell = target;
    for (size_t i = path.size() - 1; i > 0; --i) {
        path[i] = cell;
        const int32_t dir = map.At(cell.x, cell.y).dir & 7;
        cell = {cell.x - kDirDx[dir], cell.y - kDirDy[dir]};
        // A step that leaves the map gives no route rather than a partial one.
        if (!map.Contains(cell.x, cell.y)) {
            return {};
        }
    }
    path[0] = cell;
    return path;
}

} // namespace orvelle
