#pragma once

#include "core/autopilot/BucketQueue.h"
#include "core/autopilot/PathMap.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// Cheapest routes over a rectangular grid whose cells cost something to enter. Each search is
// given its bounds and cost function, so two searches never share anything.
namespace orvelle {

// The bounds of a search grid (cells 0..MaxX by 0..MaxY) and its cost function:
// cost(gx, gy, dir) is what it costs to enter the cell by a step in direction dir, 0 or more,
// or negative when the cell cannot be entered. It is never asked about the start cell.
template <class CostFunction> class RouteGrid {
public:
    RouteGrid(int32_t maxX, int32_t maxY, CostFunction cost)
        : maxX_(maxX), maxY_(maxY), cost_(std::move(cost)) {}

    int32_t MaxX() const { return maxX_; }
    int32_t MaxY() const { return maxY_; }
    bool Contains(GridPoint cell) const {
        return cell.x >= 0 && cell.x <= maxX_ && cell.y >= 0 && cell.y <= maxY_;
    }

    // The cost of entering a cell, -1 for a cell outside the grid.
    int32_t ProbeCost(int32_t gx, int32_t gy, int32_t dir) const {
        if (gx < 0 || gx > maxX_ || gy < 0 || gy > maxY_) {
            return -1;
        }
        return cost_(gx, gy, dir);
    }
    // The same for a cell known to be inside.
    int32_t EntryCost(int32_t gx, int32_t gy, int32_t dir) const { return cost_(gx, gy, dir); }

private:
    int32_t maxX_;
    int32_t maxY_;
    CostFunction cost_;
};

// A reusable search that gives exactly the route of the wave procedure: entries pending in one
// list, passes that each spend the smallest remaining cost, reached entries replaced in place by
// their neighbours in ExpandOrder, the first entry of a pass winning its cell.
//
// That procedure settles a cell at its least total entry cost T, zero-cost steps one pass later
// each (so a cell's rank is T, then the number of trailing zero-cost steps), and among entries of
// the same rank the one earlier in the list wins. Here the ranks come from a bucket queue, and
// the list survives only as ordered 64-bit labels on each waiting cell's best entry, so a tie is
// settled by comparing two labels rather than by walking the list pass after pass. Buffers grow
// to the largest grid searched and are reused; nothing is allocated per cell.
class WaveSearch {
public:
    // The cheapest route from start to target; empty when the target cannot be reached or
    // either cell lies outside the grid.
    template <class CostFunction>
    GridRoute FindPath(const RouteGrid<CostFunction>& grid, GridPoint start, GridPoint target) {
        return Spread(grid, start, target) ? Trace(target) : GridRoute{};
    }

    // The cells reached until the target was: the start at step 0, every other with the step
    // count and direction of the step that reached it. Cells at the target's own cost may be
    // reached in a different selection than the pass-by-pass procedure leaves; their records,
    // like every route, are the same.
    template <class CostFunction>
    const PathMap& SpreadWave(const RouteGrid<CostFunction>& grid, GridPoint start,
                              GridPoint target) {
        Spread(grid, start, target);
        FillMap(grid.MaxX(), grid.MaxY(), grid.Contains(start));
        return map_;
    }

private:
    // What a cell of slots_ holds when no entry waits there.
    static constexpr int32_t kFree = -1;
    static constexpr int32_t kReached = -2;
    static constexpr int32_t kBorder = -3;

    // The best entry so far of a waiting cell. Its place in the list is the range of labels
    // [Label, Label + 2^Bits): the ranges of waiting entries never overlap and follow the order
    // of the list, and the entries that replace one share out its range.
    struct Node {
        uint64_t time; // total entry cost of the route
        uint64_t label;
        int32_t zeros; // zero-cost steps that end the route; the next free node while free
        uint8_t bits;  // FreeNode while free
    };
    static constexpr uint8_t kFreeNode = 0xFF;

    template <class CostFunction>
    bool Spread(const RouteGrid<CostFunction>& grid, GridPoint start, GridPoint target);
    template <class CostFunction> void Expand(const RouteGrid<CostFunction>& grid, int32_t cell);

    bool Begin(int32_t maxX, int32_t maxY, GridPoint start, GridPoint target);
    int32_t NewNode(int32_t cell);
    void Replace(int32_t node, const int32_t* children, int32_t count);
    void Relabel();
    GridRoute Trace(GridPoint target) const;
    void FillMap(int32_t maxX, int32_t maxY, bool started);

    int32_t Index(GridPoint cell) const { return ((cell.y + 1) << shift_) | (cell.x + 1); }
    int32_t ColumnOf(int32_t cell) const { return (cell & (width_ - 1)) - 1; }
    int32_t RowOf(int32_t cell) const { return (cell >> shift_) - 1; }
    bool Waiting(int32_t cell, uint64_t time) const {
        const int32_t node = slots_[static_cast<size_t>(cell)];
        return node >= 0 && nodes_[static_cast<size_t>(node)].time == time;
    }

    // The grid with a ring of Border cells, rows padded to a power of two: per cell the node of
    // its waiting entry (or Free, Reached, Border) and the direction of its best entry.
    int32_t width_ = 1;
    int32_t shift_ = 0;
    int32_t offsets_[8] = {};      // by direction code
    int32_t orderOffsets_[8] = {}; // in ExpandOrder
    std::vector<int32_t> slots_;
    std::vector<uint8_t> dirs_;
    // Nodes of the waiting cells, a small pool that follows the wave front.
    std::vector<Node> nodes_;
    int32_t freeNode_ = -1;
    std::vector<std::pair<uint64_t, int32_t>> relabel_;
    BucketQueue queue_;
    std::vector<int32_t> zeros_;
    std::vector<int32_t> zerosNow_;
    std::vector<int32_t> reached_; // in the order reached, the start first
    PathMap map_;
};

// Calls visit(std::integral_constant<size_t, i>()) for i = 0..7, so that each neighbour's
// direction is a constant in its own copy of the code.
template <class Visit> inline void ForEachNeighbour(Visit&& visit) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (visit(std::integral_constant<size_t, I>()), ...);
    }
    (std::make_index_sequence<8>());
}

template <class CostFunction>
bool WaveSearch::Spread(const RouteGrid<CostFunction>& grid, GridPoint start, GridPoint target) {
    if (!Begin(grid.MaxX(), grid.MaxY(), start, target)) {
        return false;
    }
    const int32_t from = Index(start);
    const int32_t goal = Index(target);
    if (from == goal) {
        slots_[static_cast<size_t>(from)] = kReached;
        reached_.push_back(from);
        return true;
    }
    Expand(grid, from);
    uint64_t now = 0;
    for (;;) {
        // Cells entered at no cost rank after those reached at the same time, one round per
        // zero-cost step, and before any later time.
        while (!zeros_.empty()) {
            zerosNow_.swap(zeros_);
            zeros_.clear();
            for (const int32_t cell : zerosNow_) {
                if (slots_[static_cast<size_t>(cell)] < 0) {
                    continue;
                }
                if (cell == goal) {
                    slots_[static_cast<size_t>(cell)] = kReached;
                    reached_.push_back(cell);
                    return true;
                }
                Expand(grid, cell);
            }
        }
        int32_t link = queue_.PopMinimum(now);
        if (link < 0) {
            break;
        }
        for (; link >= 0; link = queue_.NextOf(link)) {
            const int32_t cell = queue_.CellOf(link);
            if (!Waiting(cell, now)) {
                continue; // an entry superseded by a cheaper one
            }
            if (cell == goal) {
                slots_[static_cast<size_t>(goal)] = kReached;
                reached_.push_back(goal);
                return true;
            }
            Expand(grid, cell);
        }
    }
    return false;
}

// Reaches a waiting cell and puts its neighbours' entries in its place.
template <class CostFunction>
void WaveSearch::Expand(const RouteGrid<CostFunction>& grid, int32_t cell) {
    const int32_t self = slots_[static_cast<size_t>(cell)];
    const Node parent = nodes_[static_cast<size_t>(self)];
    slots_[static_cast<size_t>(cell)] = kReached;
    reached_.push_back(cell);
    const int32_t gx = ColumnOf(cell);
    const int32_t gy = RowOf(cell);
    // All eight loads first, so that their cache misses overlap.
    int32_t around[8];
    ForEachNeighbour(
        [&](auto i) { around[i] = slots_[static_cast<size_t>(cell + orderOffsets_[i])]; });
    int32_t children[8];
    int32_t count = 0;
    ForEachNeighbour([&](auto i) {
        constexpr int32_t dir = kExpandOrder[decltype(i)::value];
        int32_t node = around[i];
        if (node < kFree) {
            return;
        }
        const int32_t cost = grid.EntryCost(gx + kDirDx[dir], gy + kDirDy[dir], dir);
        if (cost < 0) {
            return;
        }
        const int32_t next = cell + orderOffsets_[i];
        const uint64_t time = parent.time + static_cast<uint64_t>(cost);
        const int32_t zeros = cost == 0 ? parent.zeros + 1 : 0;
        bool queued = false;
        if (node >= 0) {
            const Node& waiting = nodes_[static_cast<size_t>(node)];
            // The waiting entry stays if it ranks lower, or ranks the same and stands earlier
            // in the list than this cell, whose place the new entry takes.
            if (time != waiting.time     ? time > waiting.time
                : zeros != waiting.zeros ? zeros > waiting.zeros
                                         : waiting.label < parent.label) {
                return;
            }
            queued = time == waiting.time && zeros == waiting.zeros;
        } else {
            node = NewNode(next);
        }
        Node& entry = nodes_[static_cast<size_t>(node)];
        entry.time = time;
        entry.zeros = zeros;
        dirs_[static_cast<size_t>(next)] = static_cast<uint8_t>(dir);
        children[count++] = node;
        if (!queued) {
            if (cost > 0) {
                queue_.Push(time, next);
            } else {
                zeros_.push_back(next);
            }
        }
    });
    Replace(self, children, count);
}

// The cheapest route from start to target over the cells 0..maxX by 0..maxY, with
// cost(gx, gy, dir) as the cost of entering a cell (see RouteGrid).
template <class CostFunction>
GridRoute FindPath(int32_t maxX, int32_t maxY, GridPoint start, GridPoint target,
                   CostFunction cost) {
    WaveSearch search;
    return search.FindPath(RouteGrid<CostFunction>(maxX, maxY, std::move(cost)), start, target);
}

// The cells the search reached on its way from start to target (see WaveSearch::SpreadWave).
template <class CostFunction>
PathMap SpreadWave(const RouteGrid<CostFunction>& grid, GridPoint start, GridPoint target) {
    WaveSearch search;
    return search.SpreadWave(grid, start, target);
}

} // namespace orvelle
