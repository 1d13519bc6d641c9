/*
 * Builds random cost grids and walks random routes over them, handing each route to a checking
 * callback in tests that compare route searches. MakeCostGrid gives every cell a cost from the
 * chosen CostKind, may then overwrite it with -1 for blocked, and fills per-cell diagonal extras
 * only for Directional. ForEachRandomRoute drives one mt19937 from the seed through grid sizes,
 * costs and endpoints, so the seed reproduces the whole batch. RouteText renders a route for
 * readable failure messages.
 */
#include "support/RandomGrid.h"

#include <gtest/gtest.h>

namespace orvelle::test {

CostGrid MakeCostGrid(std::mt19937& random, int32_t maxX, int32_t maxY, CostKind kind,
                      double blocked) {
    static constexpr int32_t kRealistic[] = {20, 70, 90, 140, 160, 200, 220, 240, 470, 750};
    CostGrid grid;
    grid.maxX = maxX;
    grid.maxY = maxY;
    // maxX and maxY are inclusive bounds, so maxX 3 and maxY 2 give 4 × 3 = 12 cells, row by row
    // as CostGrid indexes them.
    const auto size = static_cast<size_t>(maxX + 1) * static_cast<size_t>(maxY + 1);
    grid.costs.resize(size);
    std::bernoulli_distribution isBlocked(blocked);
    std::uniform_int_distribution<int32_t> pick(0, 1 << 30);
    for (auto& cost : grid.costs) {
        // One draw per cell for every kind, Uniform included, so the random sequence consumed is
        // the same whatever the kind.
        const int32_t r = pick(random);
        switch (kind) {
        case CostKind::Uniform:
            cost = 7;
            break;
        case CostKind::SmallZeros:
            cost = r % 3;
            break;
        case CostKind::Realistic:
            cost = kRealistic[r % 10];
            break;
        case CostKind::Wide:
            cost = 1 + r % 1000;
            break;
        case CostKind::Directional:
            cost = r % 4;
            break;
        case CostKind::Huge:
            // About a quarter of the cells (r % 4 == 0) take up to 2999999 from the higher bits;
            // the rest cost 0 to 49. For r = 8: 8 % 4 == 0, so cost = (8 >> 2) % 3000000 = 2.
            cost = r % 4 == 0 ? (r >> 2) % 3000000 : r % 50;
            break;
        }
        // Drawn after the cost, so any kind can be blocked; a probability of 0 never blocks.
        if (isBlocked(random)) {
            cost = -1;
        }
    }
    if (kind == CostKind::Directional) {
        grid.diagonal.resize(size);
        for (auto& extra : grid.diagonal) {
            extra = pick(random) % 3;
        }
    }
    return grid;
}

void ForEachRandomRoute(const RandomRoutes& batch, uint32_t seed,
                        const std::function<void(const CostGrid& grid, GridPoint from, GridPoint to,
                                                 const std::string& where)>& check) {
    std::mt19937 random(seed);
    for (int32_t g = 0; g < batch.grids; ++g) {
        const int32_t maxX =
            batch.maxX > 0 ? batch.maxX : std::uniform_int_distribution(0, 11)(random);
        const int32_t maxY =
            batch.maxY > 0 ? batch.maxY : std::uniform_int_distribution(0, 11)(random);
        const CostGrid grid = MakeCostGrid(random, maxX, maxY, batch.kind, batch.blocked);
        std::uniform_int_distribution<int32_t> column(0, maxX);
        std::uniform_int_distribution<int32_t> row(0, maxY);
        for (int32_t r = 0; r < batch.routesPerGrid; ++r) {
            const GridPoint from =
                r == 0 ? GridPoint{0, 0} : GridPoint{column(random), row(random)};
            const GridPoint to =
                r == 0 ? GridPoint{maxX, maxY} : GridPoint{column(random), row(random)};
            check(grid, from, to,
                  "seed " + std::to_string(seed) + " grid " + std::to_string(g) + " route " +
                      std::to_string(r));
            // A fatal failure inside check only returns from check, so the loop asks gtest itself;
            // otherwise later routes would go on running and reporting.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

std::string RouteText(const GridRoute& route) {
    std::string text;
    for (const GridPoint& p : route) {
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return text;
}

} // namespace orvelle::test
