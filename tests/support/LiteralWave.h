/*
 * Builds a path map by a cost-ordered wave over two alternating lists. Each pass takes the current
 * list's minimum cost from every pending entry. Entries reaching zero settle their cell: the step
 * index is the index of the cell they came from plus one, and their direction is recorded. Each
 * settled entry then puts its neighbours into the next list, while entries not yet at zero move on
 * with the reduced cost. The search stops once the target settles or a pass has nothing left. A
 * cell may be queued several times, and the first entry to settle it wins, so list order and
 * kExpandOrder decide ties.
 */
#pragma once

#include "core/autopilot/PathFind.h"
#include "support/Wave.h"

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

    // A negative probe cost marks a cell that cannot be entered. Only cells not yet settled (step
    // index −1) are queued, though several entries for one cell can still be pending.
    auto expandNeighbours = [&](const WaveItem& item) {
        for (const int32_t dir : kExpandOrder) {
            const int32_t x = item.x + kDirDx[dir];
            const int32_t y = item.y + kDirDy[dir];
            const int32_t cost = grid.ProbeCost(x, y, dir);
            if (cost >= 0 && map.At(x, y).stepIndex == -1) {
                next->Add(x, y, cost, dir);
            }
        }
    };

    map.At(start.x, start.y).stepIndex = 0;
    // The start settles at step 0 before any pass, and its neighbours form the first list.
    current->Add(start.x, start.y, 0, 0);
    current->First();
    expandNeighbours(current->Current());
    // When start and target coincide, no pass runs and only the start is marked.
    bool done = start == target;
    while (!done) {
        std::swap(current, next);
        next->Reset();
        // An empty list means the target is unreachable; the map is returned without a step at the
        // target.
        if (!current->First()) {
            break;
        }
        do {
            WaveItem item = current->Current();
            // With a minimum of 3, an entry of cost 5 waits as 2 for the next pass, and one of
            // cost 3 settles now.
            item.cost -= current->MinCost();
            if (item.cost > 0) {
                next->Add(item.x, item.y, item.cost, item.dir);
                continue;
            }
            PathCell& cell = map.At(item.x, item.y);
            if (cell.stepIndex >= 0) {
                // Already settled by an earlier entry, so this later, equally cheap entry is
                // dropped.
                continue;
            }
            cell.stepIndex =
                map.At(item.x - kDirDx[item.dir], item.y - kDirDy[item.dir]).stepIndex + 1;
            cell.dir = item.dir;
            if (item.x == target.x && item.y == target.y) {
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
    // The route is read back from the target through the direction each cell recorded.
    return TracePath(LiteralSpreadWave(grid, start, target), target);
}

} // namespace orvelle::test
