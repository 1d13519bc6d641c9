#pragma once

#include "core/autopilot/PathMap.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Cost grids for comparing route searches: entry costs held per cell, optionally raised for
// diagonal steps so the cost depends on the direction too.
namespace orvelle::test {

struct CostGrid {
    int32_t maxX = 0;
    int32_t maxY = 0;
    std::vector<int32_t> costs;    // per cell, row by row; negative for a blocked cell
    std::vector<int32_t> diagonal; // added on a diagonal step; empty when none

    int32_t operator()(int32_t gx, int32_t gy, int32_t dir) const {
        const auto i =
            static_cast<size_t>(gy) * static_cast<size_t>(maxX + 1) + static_cast<size_t>(gx);
        const int32_t cost = costs[i];
        return cost < 0 || diagonal.empty() || (dir & 1) == 0 ? cost : cost + diagonal[i];
    }
};

enum class CostKind {
    Uniform,     // every open cell costs the same: ties everywhere
    SmallZeros,  // 0, 1 or 2: many zero-cost cells
    Realistic,   // sums of the default weights, as zones give them
    Wide,        // 1..1000
    Directional, // small costs, diagonal steps dearer
    Huge,        // small costs mixed with ones far beyond any zone's
};

// A grid of the given bounds whose cells are blocked with the given probability.
CostGrid MakeCostGrid(std::mt19937& random, int32_t maxX, int32_t maxY, CostKind kind,
                      double blocked);

// A batch of random grids and routes for comparing a search with the literal procedure.
struct RandomRoutes {
    int32_t maxX; // 0: random from 0 to 11 for each grid
    int32_t maxY;
    CostKind kind;
    double blocked;
    int32_t grids;
    int32_t routesPerGrid;
};

// Calls check for every route of the batch, the first of each grid corner to corner, with a text
// saying where it is; stops at the first fatal failure.
void ForEachRandomRoute(const RandomRoutes& batch, uint32_t seed,
                        const std::function<void(const CostGrid& grid, GridPoint from, GridPoint to,
                                                 const std::string& where)>& check);

// A route as "(x,y)(x,y)...", for comparing routes with a readable difference.
std::string RouteText(const GridRoute& route);

} // namespace orvelle::test
