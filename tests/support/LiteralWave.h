#pragma once

#include "autopilot/PathFind.h"
#include "autopilot/Wave.h"

#include <utility>

// The wave procedure transcribed step by step, passes over two alternating lists of pending
// entries. Far too slow for the program; it is the reference whose routes the fast search must
// reproduce exactly, tie-breaks included.
namespace orvelle::test {

template <class CostFunction>
PathMap LiteralSpreadWave(const RouteGrid<CostFunction>& grid, GridPoint start, GridPoint target) {
    PathMap map(grid.MaxX(), grid.MaxY());
    Wave waveA;
    Wave waveB;
    Wave* current = &waveA;
    Wave* next = &waveB;

    auto expandNeighbours = [&](const WaveItem& item) {
        for (const int32_t dir : ExpandOrder) {
            const int32_t x = item.X + DirDX[dir];
            const int32_t y = item.Y + DirDY[dir];
            const int32_t cost = grid.ProbeCost(x, y, dir);
            if (cost >= 0 && map.At(x, y).StepIndex == -1) {
                next->Add(x, y, cost, dir);
            }
        }
    };

    map.At(start.X, start.Y).StepIndex = 0;
    current->Add(start.X, start.Y, 0, 0);
    current->First();
    expandNeighbours(current->Current());
    bool done = start == target;
    while (!done) {
        std::swap(current, next);
        next->Reset();
        if (!current->First()) {
            break;
        }
        do {
            WaveItem item = current->Current();
            item.Cost -= current->MinCost();
            if (item.Cost > 0) {
                next->Add(item.X, item.Y, item.Cost, item.Dir);
                continue;
            }
            PathCell& cell = map.At(item.X, item.Y);
            if (cell.StepIndex >= 0) {
                continue;
            }
            cell.StepIndex =
                map.At(item.X - DirDX[item.Dir], item.Y - DirDY[item.Dir]).StepIndex + 1;
            cell.Dir = item.Dir;
            if (item.X == target.X && item.Y == target.Y) {
                done = true;
                break;
            }
            expandNeighbours(item);
        } while (current->Next());
    }
    return map;
}

template <class CostFunction>
GridRoute LiteralFindPath(const RouteGrid<CostFunction>& grid, GridPoint start, GridPoint target) {
    return TracePath(LiteralSpreadWave(grid, start, target), target);
}

} // namespace orvelle::test
