/*
 * Tests the grid route search. It covers a Wave work list, TracePath, which walks recorded
 * directions back to the start, and WaveSearch, FindPath and SpreadWave, which spread costs over a
 * RouteGrid to find the cheapest route. Hand-drawn grids fix exact routes, including how ties
 * between equally cheap routes are broken. Random grids from the support helpers check the search
 * against LiteralFindPath and LiteralSpreadWave, a pass-by-pass reference procedure, route by
 * route and cell by cell. A cost grid is called with a cell and a direction and returns the cost
 * of entering that cell; -1 marks a blocked cell.
 */
#include "core/autopilot/PathFind.h"

#include "support/LiteralWave.h"
#include "support/RandomGrid.h"
#include "support/Wave.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace orvelle;
using orvelle::test::RouteText;
using orvelle::test::CostGrid;
using orvelle::test::CostKind;
using orvelle::test::ForEachRandomRoute;
using orvelle::test::LiteralFindPath;
using orvelle::test::LiteralSpreadWave;
using orvelle::test::MakeCostGrid;
using orvelle::test::RandomRoutes;

namespace {

// A small grid drawn as text, one character per cell: a digit is the entry cost, '#' blocked.
CostGrid Drawn(const std::vector<std::string>& rows) {
    CostGrid grid;
    // maxX and maxY are last indices, not sizes: rows {"111", "111"} give maxX 2 and maxY 1. Only
    // the first row's length is read, so every row must be as long as it.
    grid.maxX = static_cast<int32_t>(rows[0].size()) - 1;
    grid.maxY = static_cast<int32_t>(rows.size()) - 1;
    for (const auto& row : rows) {
        for (const char c : row) {
            // Costs are stored row by row. '#' becomes -1 and a digit becomes its value, so '0'
            // makes a cell free to enter.
            grid.costs.push_back(c == '#' ? -1 : c - '0');
        }
    }
    return grid;
}

} // namespace

TEST(Wave, KeepsItemsInOrderAndTracksTheSmallestCost) {
    Wave wave;
    EXPECT_FALSE(wave.First());
    // An empty wave reports the largest int32_t as its minimum cost.
    EXPECT_EQ(wave.MinCost(), 2147483647);
    for (int32_t i = 0; i < 31; ++i) {
        // The third value, 100 - i, is the cost whose minimum is tracked: over i = 0..30 it falls
        // to 100 - 30 = 70.
        wave.Add(i, -i, 100 - i, i % 8);
    }
    EXPECT_EQ(wave.Count(), 31);
    EXPECT_EQ(wave.Capacity(), 60); // grows 30 entries at a time
    EXPECT_EQ(wave.MinCost(), 70);
    // First returns false on an empty wave. Next returns false after the last item, which ends the
    // loop after exactly 31 items.
    ASSERT_TRUE(wave.First());
    int32_t seen = 0;
    do {
        EXPECT_EQ(wave.Current(), (WaveItem{seen, -seen, 100 - seen, seen % 8}));
        ++seen;
    } while (wave.Next());
    EXPECT_EQ(seen, 31);

    // Reset empties the items and the minimum but keeps the storage already grown.
    wave.Reset();
    EXPECT_EQ(wave.Count(), 0);
    EXPECT_EQ(wave.MinCost(), 2147483647);
    EXPECT_EQ(wave.Capacity(), 60);
    wave.Add(5, 5, 0, 3);
    EXPECT_EQ(wave.MinCost(), 0);
}

TEST(TracePath, FollowsDirectionsBackToTheStart) {
    PathMap map(3, 2);
    // Step index 0 marks the start cell. The second field of a cell is the direction it was
    // entered in.
    map.At(0, 2).stepIndex = 0;
    map.At(1, 1) = {1, 1}; // up and right
    map.At(2, 1) = {2, 2}; // right
    // (2,1) was entered moving right, so the walk steps back to (1,1). (1,1) was entered moving up
    // and right, which leads back to (0,2), whose step index 0 ends the route.
    EXPECT_EQ(RouteText(TracePath(map, {2, 1})), "(0,2)(1,1)(2,1)");
    EXPECT_EQ(RouteText(TracePath(map, {0, 2})), "(0,2)");
    EXPECT_TRUE(TracePath(map, {3, 0}).empty()); // not reached
    EXPECT_TRUE(TracePath(map, {4, 0}).empty()); // outside
}

// Hand-made grids whose routes are known; the pass-by-pass procedure must agree.
TEST(FindPath, KnownRoutes) {
    // An empty route string means no route is expected.
    struct Case {
        const char* name;
        CostGrid grid;
        GridPoint from;
        GridPoint to;
        const char* route;
    };
    // In "cheaper detour", going straight through the 9 costs 9 + 1 = 10, while dipping through
    // row 1 costs 1 + 1 = 2. In "around a wall", the top and bottom ways both cost 2, and the top
    // one is expected.
    const Case cases[] = {
        {"start is the target", Drawn({"111", "111"}), {1, 1}, {1, 1}, "(1,1)"},
        {"blocked target", Drawn({"111", "11#"}), {0, 0}, {2, 1}, ""},
        {"walled off", Drawn({"1#1", "1#1", "1#1"}), {0, 0}, {2, 2}, ""},
        {"uniform cost goes diagonal first",
         Drawn({"1111", "1111", "1111"}),
         {0, 0},
         {3, 2},
         "(0,0)(1,0)(2,1)(3,2)"},
        {"straight first from one cell", Drawn({"111", "111"}), {0, 0}, {2, 1}, "(0,0)(1,0)(2,1)"},
        {"straight first downwards", Drawn({"11", "11", "11"}), {0, 0}, {1, 2}, "(0,0)(0,1)(1,2)"},
        {"cheaper detour", Drawn({"191", "111"}), {0, 0}, {2, 0}, "(0,0)(1,1)(2,0)"},
        {"around a wall along the border",
         Drawn({"111", "1#1", "111"}),
         {0, 1},
         {2, 1},
         "(0,1)(1,0)(2,1)"},
        {"border row only",
         Drawn({"1111", "####", "1111"}),
         {0, 0},
         {3, 0},
         "(0,0)(1,0)(2,0)(3,0)"},
        // The zero-cost cell above the start is reached a pass after the start's other
        // neighbours but, standing first in the wave, still offers the target first.
        {"zero cost cell comes first",
         Drawn({"05", "55", "55"}),
         {0, 1},
         {1, 0},
         "(0,1)(0,0)(1,0)"},
    };
    // One WaveSearch is reused for every case, so nothing may carry over from one search to the
    // next.
    WaveSearch search;
    for (const auto& c : cases) {
        // Each case is checked three ways: the WaveSearch member, the reference procedure, and the
        // free FindPath that reads the cost grid directly.
        const RouteGrid grid(c.grid.maxX, c.grid.maxY, c.grid);
        EXPECT_EQ(RouteText(search.FindPath(grid, c.from, c.to)), c.route) << c.name;
        EXPECT_EQ(RouteText(LiteralFindPath(grid, c.from, c.to)), c.route) << c.name;
        EXPECT_EQ(RouteText(FindPath(c.grid.maxX, c.grid.maxY, c.from, c.to, c.grid)), c.route)
            << c.name;
    }
}

// A route whose last step costs nothing is reached a pass later than one of the same total
// whose last step costs something, even when the first stands earlier in the wave.
TEST(FindPath, ZeroCostStepsRankAfterPaidStepsOfTheSameTotal) {
    // The target (1,0) costs 0 entered from the left, 5 otherwise.
    const CostGrid grid = Drawn({"55", "55", "55"});
    // Only entering (1,0) moving right (direction 2) is free; every other entry keeps the drawn
    // cost of 5.
    const auto cost = [&](int32_t gx, int32_t gy, int32_t dir) {
        return gx == 1 && gy == 0 && dir == 2 ? 0 : grid(gx, gy, dir);
    };
    const RouteGrid waveGrid(1, 2, cost);
    // The diagonal into (1,0) costs 5. Going up to (0,0) and then right also costs 5 + 0 = 5. The
    // diagonal wins because its paid last step is reached a pass earlier.
    EXPECT_EQ(RouteText(WaveSearch().FindPath(waveGrid, {0, 1}, {1, 0})), "(0,1)(1,0)");
    EXPECT_EQ(RouteText(LiteralFindPath(waveGrid, {0, 1}, {1, 0})), "(0,1)(1,0)");
}

TEST(FindPath, StartOrTargetOutsideTheGridGivesNoRoute) {
    const CostGrid grid = Drawn({"111", "111"});
    const RouteGrid waveGrid(grid.maxX, grid.maxY, grid);
    WaveSearch search;
    // Each point lies just past one edge of the grid, whose last indices are 2 and 1.
    for (const GridPoint outside : {GridPoint{-1, 0}, GridPoint{3, 0}, GridPoint{0, 2}}) {
        EXPECT_TRUE(search.FindPath(waveGrid, outside, {1, 1}).empty());
        EXPECT_TRUE(search.FindPath(waveGrid, {1, 1}, outside).empty());
    }
    // When the target lies outside the grid, the returned map does not record even the start.
    const PathMap& map = search.SpreadWave(waveGrid, {1, 1}, {5, 5});
    EXPECT_EQ(map.At(1, 1).stepIndex, -1);
}

TEST(FindPath, AsksOnlyAboutCellsInsideTheGridAndNeverAboutTheStart) {
    std::mt19937 random(7);
    const CostGrid costs = MakeCostGrid(random, 20, 15, CostKind::SmallZeros, 0.2);
    const GridPoint start{0, 7};
    int32_t calls = 0;
    bool strayCall = false;
    // The wrapper flags any cost query outside 0..20 by 0..15, or about the start cell, which a
    // route never enters.
    const auto cost = [&](int32_t gx, int32_t gy, int32_t dir) {
        ++calls;
        strayCall =
            strayCall || gx < 0 || gx > 20 || gy < 0 || gy > 15 || (gx == start.x && gy == start.y);
        return costs(gx, gy, dir);
    };
    WaveSearch().FindPath(RouteGrid(20, 15, cost), start, {20, 15});
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(strayCall);

    calls = 0;
    // With the start as the target, the route is the start alone. At most eight cost queries may
    // be made, the number of neighbours of one cell.
    EXPECT_EQ(WaveSearch().FindPath(RouteGrid(20, 15, cost), start, start).size(), 1u);
    EXPECT_LE(calls, 8);
}

TEST(SpreadWave, RecordsStepsAndDirections) {
    const CostGrid grid = Drawn({"111", "1#1", "111"});
    const RouteGrid waveGrid(grid.maxX, grid.maxY, grid);
    // Unreachable: every reachable cell is recorded, exactly as the pass-by-pass procedure does.
    const PathMap map = SpreadWave(waveGrid, {0, 0}, {1, 1});
    EXPECT_EQ(map, LiteralSpreadWave(waveGrid, {0, 0}, {1, 1}));
    EXPECT_EQ(map.At(0, 0).stepIndex, 0);
    EXPECT_EQ(map.At(2, 2), (PathCell{3, 4}));
    // The blocked centre is never recorded, so it keeps step index -1.
    EXPECT_EQ(map.At(1, 1).stepIndex, -1);
}

namespace {

// Runs both searches over random grids and routes; reports the first difference.
void CompareWithLiteral(const RandomRoutes& batch, uint32_t seed) {
    WaveSearch search;
    // ForEachRandomRoute supplies each grid, start and target together with a description used in
    // failure messages.
    ForEachRandomRoute(
        batch, seed,
        [&](const CostGrid& costs, GridPoint from, GridPoint to, const std::string& where) {
            const RouteGrid grid(costs.maxX, costs.maxY, costs);
            const PathMap expected = LiteralSpreadWave(grid, from, to);
            const GridRoute route = search.FindPath(grid, from, to);
            // The routes must be identical, including which of several equally cheap routes is
            // chosen.
            ASSERT_EQ(RouteText(route), RouteText(TracePath(expected, to))) << where;

            const PathMap& map = search.SpreadWave(grid, from, to);
            // With no route found, both searches record every reachable cell, so the whole maps
            // must agree.
            if (route.empty()) {
                ASSERT_EQ(map, expected) << where;
                return;
            }
            for (int32_t y = 0; y <= costs.maxY; ++y) {
                for (int32_t x = 0; x <= costs.maxX; ++x) {
                    // When a route was found, the two maps may record different sets of cells, so
                    // only cells recorded by both are compared, and those must match exactly.
                    if (map.At(x, y).stepIndex >= 0 && expected.At(x, y).stepIndex >= 0) {
                        ASSERT_EQ(map.At(x, y), expected.At(x, y))
                            << where << " cell " << x << "," << y;
                    }
                }
            }
        });
}

} // namespace

TEST(FindPath, MatchesThePassByPassProcedureOnSmallRandomGrids) {
    const RandomRoutes comparisons[] = {
        {0, 0, CostKind::Uniform, 0.0, 150, 6},    {0, 0, CostKind::Uniform, 0.3, 150, 6},
        {0, 0, CostKind::SmallZeros, 0.1, 150, 6}, {0, 0, CostKind::Realistic, 0.2, 150, 6},
        {0, 0, CostKind::Wide, 0.1, 150, 6},       {0, 0, CostKind::Directional, 0.15, 150, 6},
        {0, 0, CostKind::Uniform, 0.55, 150, 6},   {0, 0, CostKind::Huge, 0.1, 150, 6},
    };
    // Each batch gets its own seed, so any failure can be reproduced.
    uint32_t seed = 1;
    for (const auto& c : comparisons) {
        CompareWithLiteral(c, seed++);
    }
}

TEST(FindPath, MatchesThePassByPassProcedureOnMediumRandomGrids) {
    const RandomRoutes comparisons[] = {
        {40, 30, CostKind::Uniform, 0.0, 2, 4},     {40, 30, CostKind::Uniform, 0.35, 3, 4},
        {40, 30, CostKind::SmallZeros, 0.2, 3, 4},  {40, 30, CostKind::Realistic, 0.25, 3, 4},
        {40, 30, CostKind::Directional, 0.2, 3, 4}, {40, 30, CostKind::Wide, 0.1, 2, 3},
        {40, 30, CostKind::Huge, 0.1, 2, 3},
    };
    uint32_t seed = 100;
    for (const auto& c : comparisons) {
        CompareWithLiteral(c, seed++);
    }
}

// Corner to corner over a whole zone: long routes, a wide wave, labels running out and relabelled.
TEST(FindPath, MatchesThePassByPassProcedureOnWholeZones) {
    const RandomRoutes comparisons[] = {
        {360, 360, CostKind::Uniform, 0.1, 1, 1},
        {360, 360, CostKind::Realistic, 0.15, 1, 1},
        {360, 360, CostKind::SmallZeros, 0.25, 1, 1},
    };
    // The seeds start apart from the other tests', so these grids differ from theirs.
    uint32_t seed = 200;
    for (const auto& c : comparisons) {
        CompareWithLiteral(c, seed++);
    }
}
