#include "core/autopilot/CostGridSearch.h"

#include "core/autopilot/LocationCost.h"
#include "core/mapfile/MapFile.h"
#include "core/model/MapClasses.h"
#include "support/LiteralWave.h"
#include "support/RandomGrid.h"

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
using orvelle::test::MakeCostGrid;
using orvelle::test::RandomRoutes;

namespace {

EntryCostGrid EntryCosts(const CostGrid& grid) {
    EntryCostGrid costs(grid.maxX, grid.maxY);
    for (int32_t y = 0; y <= grid.maxY; ++y) {
        for (int32_t x = 0; x <= grid.maxX; ++x) {
            costs.Set({x, y}, grid(x, y, 0));
        }
    }
    return costs;
}

// The route of the pass-by-pass procedure over the same costs.
std::string Expected(const CostGrid& grid, GridPoint from, GridPoint to) {
    return RouteText(LiteralFindPath(RouteGrid(grid.maxX, grid.maxY, grid), from, to));
}

// Runs the search and the procedure over random grids and routes; reports the first difference.
void CompareWithLiteral(const RandomRoutes& batch, uint32_t seed) {
    CostGridSearch search;
    ForEachRandomRoute(
        batch, seed,
        [&](const CostGrid& grid, GridPoint from, GridPoint to, const std::string& where) {
            ASSERT_EQ(RouteText(search.FindPath(EntryCosts(grid), from, to)), Expected(grid, from, to))
                << where;
        });
}

} // namespace

// Costs of 1 or more below the limit take the fast way; zero costs and dearer ones the general.
TEST(CostGridSearch, MatchesThePassByPassProcedureOnSmallRandomGrids) {
    const RandomRoutes comparisons[] = {
        {0, 0, CostKind::Uniform, 0.0, 150, 6},  {0, 0, CostKind::Uniform, 0.3, 150, 6},
        {0, 0, CostKind::Uniform, 0.55, 150, 6}, {0, 0, CostKind::Realistic, 0.2, 150, 6},
        {0, 0, CostKind::Wide, 0.1, 150, 6},     {0, 0, CostKind::SmallZeros, 0.1, 100, 6},
        {0, 0, CostKind::Huge, 0.1, 100, 6},
    };
    uint32_t seed = 300;
    for (const auto& c : comparisons) {
        CompareWithLiteral(c, seed++);
    }
}

// Long routes and a wide wave: labels run out and are spread again many times.
TEST(CostGridSearch, MatchesThePassByPassProcedureOnWholeZones) {
    const RandomRoutes comparisons[] = {
        {40, 30, CostKind::Realistic, 0.25, 4, 4}, {40, 30, CostKind::Wide, 0.1, 3, 4},
        {360, 360, CostKind::Uniform, 0.1, 1, 2},  {360, 360, CostKind::Realistic, 0.15, 1, 2},
        {360, 360, CostKind::Wide, 0.05, 1, 1},    {30, 360, CostKind::Realistic, 0.2, 1, 3},
    };
    uint32_t seed = 400;
    for (const auto& c : comparisons) {
        CompareWithLiteral(c, seed++);
    }
}

TEST(CostGridSearch, EdgeCases) {
    // 1..9 in a 3 x 3 grid, row by row, then a blocked cell in the middle of a 3 x 3 grid.
    CostGrid counting{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}};
    CostGrid walled{2, 2, {1, 1, 1, 1, -1, 1, 1, 1, 1}, {}};
    CostGrid blockedStart{2, 0, {-1, 5, 5}, {}};
    // Costs either side of the limit of the fast way.
    const int32_t limit = CostGridSearch::kFastCostLimit;
    CostGrid belowLimit{2, 1, {1, limit - 1, 1, 1, limit - 1, 2}, {}};
    CostGrid atLimit{2, 1, {1, limit, 1, 1, limit - 1, 2}, {}};
    const struct {
        const char* name;
        const CostGrid& grid;
        GridPoint from;
        GridPoint to;
    } cases[] = {
        {"start is the target", counting, {1, 1}, {1, 1}},
        {"neighbour", counting, {0, 0}, {1, 1}},
        {"across", counting, {2, 2}, {0, 0}},
        {"blocked target", walled, {0, 0}, {1, 1}},
        {"around the wall", walled, {0, 1}, {2, 1}},
        {"the start's own cost is never asked", blockedStart, {0, 0}, {2, 0}},
        {"below the limit", belowLimit, {0, 0}, {2, 1}},
        {"at the limit", atLimit, {0, 0}, {2, 1}},
    };
    CostGridSearch search;
    for (const auto& c : cases) {
        EXPECT_EQ(RouteText(search.FindPath(EntryCosts(c.grid), c.from, c.to)),
                  Expected(c.grid, c.from, c.to))
            << c.name;
    }
    // Both ways round the wall cost 2; the step down and right comes before the one down and left.
    EXPECT_EQ(RouteText(search.FindPath(EntryCosts(walled), {1, 0}, {1, 2})), "(1,0)(2,1)(1,2)");
    for (const GridPoint outside : {GridPoint{-1, 0}, GridPoint{3, 0}, GridPoint{0, 3}}) {
        EXPECT_TRUE(search.FindPath(EntryCosts(counting), outside, {1, 1}).empty());
        EXPECT_TRUE(search.FindPath(EntryCosts(counting), {1, 1}, outside).empty());
    }
}

// The route command's way (the zone's costs reckoned at once, then this search) against the
// search asking the locations on every probe, over the demo map's zones; with free domes the
// grid takes the general way.
TEST(CostGridSearch, FindsTheRoutesOfTheSearchAskingTheLocations) {
    Map map;
    LoadMapFile(ORVELLE_DEMO_MAP, map);
    AutopilotWeights freeDomes;
    freeDomes.dome = 0;
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> coordinate(0, kZoneGridMax);
    CostGridSearch search;
    int32_t found = 0;
    for (const Zone& zone : map.Zones()) {
        for (const AutopilotWeights& weights : {AutopilotWeights{}, freeDomes}) {
            for (int32_t r = 0; r < 4; ++r) {
                const GridPoint from{coordinate(random), coordinate(random)};
                const GridPoint to{coordinate(random), coordinate(random)};
                const GridRoute route = search.FindPath(ZoneEntryCosts(zone, weights), from, to);
                EXPECT_EQ(RouteText(route), RouteText(FindPath(kZoneGridMax, kZoneGridMax, from, to,
                                                     LocationCostGrid(&zone, weights))))
                    << zone.Name() << " route " << r;
                found += route.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_GE(found, 10); // most of the random locations are open and joined
}
