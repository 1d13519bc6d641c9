#include "autopilot/PathMap.h"

namespace orvelle {

void PathMap::Reset(int32_t maxX, int32_t maxY) {
    maxX_ = maxX < 0 || maxY < 0 ? -1 : maxX;
    maxY_ = maxX < 0 || maxY < 0 ? -1 : maxY;
    cells_.assign(static_cast<size_t>(maxX_ + 1) * static_cast<size_t>(maxY_ + 1), PathCell{});
}

GridRoute TracePath(const PathMap& map, GridPoint target) {
    if (!map.Contains(target.X, target.Y) || map.At(target.X, target.Y).StepIndex < 0) {
        return {};
    }
    GridRoute path(static_cast<size_t>(map.At(target.X, target.Y).StepIndex) + 1);
    GridPoint cell = target;
    for (size_t i = path.size() - 1; i > 0; --i) {
        path[i] = cell;
        const int32_t dir = map.At(cell.X, cell.Y).Dir & 7;
        cell = {cell.X - DirDX[dir], cell.Y - DirDY[dir]};
        if (!map.Contains(cell.X, cell.Y)) {
            return {};
        }
    }
    path[0] = cell;
    return path;
}

} // namespace orvelle
