// Route search speed: the production search, and the search over precomputed costs that the
// route command uses, against the pass-by-pass wave procedure they reproduce and against a
// textbook Dijkstra with a binary heap over the same entry costs, on realistic zones (costs read
// from a table, and once computed from the zone's locations, on every probe or all at once) and on
// a zone where every cell costs the same; then the whole orvelle-cli route command, less
// orvelle-cli info of the same map, against the textbook search (goal: at most half of it).
// Prints the ratios at the end (run with --benchmark_filter=none for the ratios alone).
#include "../tests/support/LiteralWave.h"
#include "core/autopilot/AutopilotWeights.h"
#include "core/autopilot/CostGridSearch.h"
#include "core/autopilot/LocationCost.h"
#include "core/autopilot/PathFind.h"
#include "core/mapfile/MapFile.h"
#include "mapgen/MapGenerator.h"
#include "core/model/MapClasses.h"
#include "support/ChildProcess.h"
#include "support/TemporaryFile.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

constexpr int32_t kMax = 360;
constexpr int32_t kSide = kMax + 1;

struct ZoneCosts {
    std::vector<int32_t> costs; // per cell, row by row; -1 blocked
    GridPoint from;
    GridPoint to;

    int32_t operator()(int32_t gx, int32_t gy, int32_t /*dir*/) const {
        return costs[static_cast<size_t>(gy * kSide + gx)];
    }
};

// A zone with terrain patches, lakes, rivers, highways, winding paths, monster and radiation
// areas, domes and clan teleports.
std::unique_ptr<Zone> RealisticZone(uint32_t seed) {
    std::mt19937 random(seed);
    auto uniform = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    auto zone = std::make_unique<Zone>(nullptr);
    for (Location& location : zone->Locations()) {
        location.SetGround(1);
    }
    auto at = [&](int32_t x, int32_t y) { return ZoneLocation(*zone, {x, y}); };
    auto blob = [&](int32_t radius, const std::function<void(Location&)>& paint) {
        const int32_t cx = uniform(0, kMax);
        const int32_t cy = uniform(0, kMax);
        for (int32_t y = cy - radius; y <= cy + radius; ++y) {
            for (int32_t x = cx - radius; x <= cx + radius; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (Location* c = at(x, y);
                    c && d <= radius * (0.75 + 0.25 * std::sin(x * 0.7 + y))) {
                    paint(*c);
                }
            }
        }
    };
    auto walk = [&](int32_t length, int32_t width, const std::function<void(Location&)>& paint) {
        int32_t x = uniform(0, kMax);
        int32_t y = uniform(0, kMax);
        int32_t dir = uniform(0, 7);
        for (int32_t i = 0; i < length; ++i) {
            for (int32_t w = 0; w < width; ++w) {
                if (Location* c = at(x + w, y)) {
                    paint(*c);
                }
            }
            if (uniform(0, 9) == 0) {
                dir = (dir + uniform(-1, 1) + 8) % 8;
            }
            x = std::clamp(x + kDirDx[dir], 0, kMax);
            y = std::clamp(y + kDirDy[dir], 0, kMax);
        }
    };

    for (int32_t i = 0; i < 40; ++i) {
        const auto ground = static_cast<uint8_t>(std::array{2, 3, 4, 5, 5, 6}[uniform(0, 5)]);
        blob(uniform(5, 30), [&](Location& c) { c.SetGround(ground); });
    }
    for (int32_t i = 0; i < 8; ++i) {
        blob(uniform(5, 20), [](Location& c) { c.SetGround(0); });
    }
    for (int32_t i = 0; i < 2; ++i) {
        walk(600, 2, [](Location& c) { c.SetGround(0); });
    }
    for (int32_t i = 0; i < 4; ++i) { // highways across the zone, crossing rivers on bridges
        const bool across = i % 2 == 0;
        int32_t at2 = uniform(30, kMax - 30);
        for (int32_t t = 0; t <= kMax; ++t) {
            if (uniform(0, 19) == 0) {
                at2 = std::clamp(at2 + uniform(-1, 1), 0, kMax);
            }
            (across ? at(t, at2) : at(at2, t))->SetRoadType(2);
        }
    }
    for (int32_t i = 0; i < 15; ++i) {
        walk(uniform(50, 200), 1,
             [](Location& c) { c.SetRoadType(std::max<uint8_t>(c.RoadType(), 1)); });
    }
    for (int32_t i = 0; i < 15; ++i) {
        const auto level = static_cast<int16_t>(uniform(6, 15));
        blob(uniform(4, 15), [&](Location& c) { c.SetMonsterLevel(level); });
    }
    for (int32_t i = 0; i < 10; ++i) {
        const auto level = static_cast<int16_t>(uniform(1, 5));
        blob(uniform(3, 12), [&](Location& c) { c.SetRadiation(level); });
    }
    for (int32_t i = 0; i < 20; ++i) {
        blob(uniform(1, 2), [](Location& c) { c.Set(LocationFlag::Dome, true); });
    }
    for (int32_t i = 0; i < 10; ++i) {
        at(uniform(0, kMax), uniform(0, kMax))->Set(LocationFlag::ClanTeleport, true);
    }

    return zone;
}

// The zone's entry costs as a table; start and target are the open cells nearest two corners.
ZoneCosts CostTable(const Zone& source) {
    ZoneCosts zone;
    const LocationCostGrid cost(&source, AutopilotWeights{});
    zone.costs.resize(kSide * kSide);
    for (int32_t y = 0; y <= kMax; ++y) {
        for (int32_t x = 0; x <= kMax; ++x) {
            zone.costs[static_cast<size_t>(y * kSide + x)] = cost(x, y, 0);
        }
    }
    auto nearestOpen = [&](int32_t cx, int32_t cy) {
        for (int32_t r = 0; r <= kMax; ++r) {
            for (int32_t y = std::max(0, cy - r); y <= std::min(kMax, cy + r); ++y) {
                for (int32_t x = std::max(0, cx - r); x <= std::min(kMax, cx + r); ++x) {
                    if (zone.costs[static_cast<size_t>(y * kSide + x)] >= 0) {
                        return GridPoint{x, y};
                    }
                }
            }
        }
        throw std::runtime_error("no open cell");
    };
    zone.from = nearestOpen(0, 0);
    zone.to = nearestOpen(kMax, kMax);
    return zone;
}

ZoneCosts UniformZone() {
    return {std::vector<int32_t>(kSide * kSide, 90), {0, 0}, {kMax, kMax}};
}

// The textbook search, as tight as it gets: a binary heap (std::priority_queue) of (64-bit cost,
// cell) with stale entries skipped on pop, entry costs read from a flat table computed beforehand,
// eight neighbours, stopping at the target. Its buffers are reused between searches.
class TextbookDijkstra {
public:
    GridRoute FindPath(const ZoneCosts& zone, GridPoint start, GridPoint target) {
        constexpr uint64_t unreached = std::numeric_limits<uint64_t>::max();
        const int32_t* costs = zone.costs.data();
        dist_.assign(kSide * kSide, unreached);
        dir_.assign(kSide * kSide, 0);
        Heap heap(std::greater<>(), std::move(storage_));
        heap.Clear();
        const int32_t from = start.y * kSide + start.x;
        const int32_t goal = target.y * kSide + target.x;
        dist_[static_cast<size_t>(from)] = 0;
        heap.push({0, from});
        while (!heap.empty()) {
            const auto [d, cell] = heap.top();
            heap.pop();
            if (d > dist_[static_cast<size_t>(cell)]) {
                continue;
            }
            if (cell == goal) {
                break;
            }
            const int32_t x = cell % kSide;
            const int32_t y = cell / kSide;
            for (int32_t dir = 0; dir < 8; ++dir) {
                const int32_t nx = x + kDirDx[dir];
                const int32_t ny = y + kDirDy[dir];
                if (nx < 0 || nx > kMax || ny < 0 || ny > kMax) {
                    continue;
                }
                const int32_t next = ny * kSide + nx;
                const int32_t cost = costs[next];
                if (cost < 0) {
                    continue;
                }
                const uint64_t total = d + static_cast<uint64_t>(cost);
                if (total >= dist_[static_cast<size_t>(next)]) {
                    continue;
                }
                dist_[static_cast<size_t>(next)] = total;
                dir_[static_cast<size_t>(next)] = static_cast<int8_t>(dir);
                heap.push({total, next});
            }
        }
        storage_ = heap.Release();
        GridRoute path;
        if (dist_[static_cast<size_t>(goal)] == unreached) {
            return path;
        }
        for (int32_t cell = goal;; cell -= kDirDy[dir_[static_cast<size_t>(cell)]] * kSide +
                                           kDirDx[dir_[static_cast<size_t>(cell)]]) {
            path.push_back({cell % kSide, cell / kSide});
            if (cell == from) {
                break;
            }
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    using Entry = std::pair<uint64_t, int32_t>;
    // A priority queue whose storage outlives it, so that a search allocates nothing.
    class Heap : public std::priority_queue<Entry, std::vector<Entry>, std::greater<>> {
    public:
        using priority_queue::priority_queue;
        void Clear() { c.clear(); }
        std::vector<Entry> Release() { return std::move(c); }
    };

    std::vector<uint64_t> dist_;
    std::vector<int8_t> dir_;
    std::vector<Entry> storage_;
};

EntryCostGrid GridOf(const ZoneCosts& table) {
    EntryCostGrid grid(kMax, kMax);
    for (int32_t y = 0; y <= kMax; ++y) {
        for (int32_t x = 0; x <= kMax; ++x) {
            grid.Set({x, y}, table(x, y, 0));
        }
    }
    return grid;
}

// One corner-to-corner search: the costs from a table, or from the zone's locations when the
// zone is given.
struct Scenario {
    const char* name;
    ZoneCosts table;
    std::shared_ptr<const Zone> zone;
    EntryCostGrid grid = GridOf(table);

    template <class Run> GridRoute WithCosts(Run&& run) const {
        if (zone) {
            return run(LocationCostGrid(zone.get(), AutopilotWeights{}));
        }
        return run(table);
    }
    GridRoute Production(WaveSearch& search) const {
        return WithCosts([&](const auto& cost) {
            return search.FindPath(RouteGrid(kMax, kMax, cost), table.from, table.to);
        });
    }
    GridRoute Fresh() const {
        return WithCosts(
            [&](const auto& cost) { return FindPath(kMax, kMax, table.from, table.to, cost); });
    }
    GridRoute Literal() const {
        return WithCosts([&](const auto& cost) {
            return test::LiteralFindPath(RouteGrid(kMax, kMax, cost), table.from, table.to);
        });
    }
    // The search over precomputed costs, with the zone's costs reckoned inside the timing as the
    // route command does.
    GridRoute OverGrid(CostGridSearch& search) const {
        if (zone) {
            return search.FindPath(ZoneEntryCosts(*zone, AutopilotWeights{}), table.from, table.to);
        }
        return search.FindPath(grid, table.from, table.to);
    }
    // Always over the table, computed outside the timing.
    GridRoute Textbook(TextbookDijkstra& search) const {
        return search.FindPath(table, table.from, table.to);
    }
};

int64_t RouteCost(const ZoneCosts& zone, const GridRoute& path) {
    int64_t total = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        total += zone(path[i].x, path[i].y, 0);
    }
    return total;
}

// The map the whole command is timed on: one zone of the realistic map generator, so that loading
// it, which route and info share, weighs little beside the search.
constexpr uint64_t kMapSeed = 20240501;

std::shared_ptr<const Map> GeneratedMap() {
    static const std::shared_ptr<const Map> kMap = [] {
        auto generated = std::make_shared<Map>();
        GenerateMap(*generated, kMapSeed, 1);
        return generated;
    }();
    return kMap;
}

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> kScenarios = [] {
        std::shared_ptr<const Zone> first = RealisticZone(1);
        const std::shared_ptr<const Map> map = GeneratedMap();
        std::vector<Scenario> all;
        all.push_back({"realistic zone 1", CostTable(*first), nullptr});
        all.push_back({"realistic zone 2", CostTable(*RealisticZone(2)), nullptr});
        all.push_back({"realistic zone 3", CostTable(*RealisticZone(3)), nullptr});
        all.push_back({"uniform zone", UniformZone(), nullptr});
        all.push_back({"zone 1, live costs", CostTable(*first), first});
        all.push_back({"generated map", CostTable(map->Zones()[0]), nullptr});
        // The searches must agree before their speed means anything.
        WaveSearch search;
        CostGridSearch gridSearch;
        TextbookDijkstra textbook;
        for (const auto& scenario : all) {
            const GridRoute fast = scenario.Production(search);
            if (fast.empty() || fast != scenario.Literal() ||
                fast != scenario.OverGrid(gridSearch) ||
                RouteCost(scenario.table, fast) !=
                    RouteCost(scenario.table, scenario.Textbook(textbook))) {
                throw std::runtime_error("the searches disagree");
            }
        }
        return all;
    }();
    return kScenarios;
}

const Scenario& ScenarioOf(const benchmark::State& state) {
    return Scenarios()[static_cast<size_t>(state.range(0))];
}

void BM_Production(benchmark::State& state) {
    WaveSearch search;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScenarioOf(state).Production(search));
    }
}

// A search object made for each route, as a one-off caller does.
void BM_ProductionFresh(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScenarioOf(state).Fresh());
    }
}

void BM_OverGrid(benchmark::State& state) {
    CostGridSearch search;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScenarioOf(state).OverGrid(search));
    }
}

void BM_Literal(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScenarioOf(state).Literal());
    }
}

void BM_Textbook(benchmark::State& state) {
    TextbookDijkstra search;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScenarioOf(state).Textbook(search));
    }
}

// Scenarios 0..2 realistic, 3 uniform, 4 the first realistic one with live location costs, 5 the
// zone of the generated map that the whole command is timed on.
BENCHMARK(BM_Production)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductionFresh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverGrid)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Textbook)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

template <class Search> double Seconds(Search&& search) {
    const double begin = ThreadSeconds();
    benchmark::DoNotOptimize(search());
    return ThreadSeconds() - begin;
}

// The searches take turns on each zone and the fastest round of each counts, so that other work
// on the machine weighs on all of them alike.
void PrintRatios() {
    std::printf("\nCorner to corner on 361 x 361, fastest of interleaved rounds "
                "(processor time per search; grid: over precomputed costs):\n");
    WaveSearch search;
    CostGridSearch gridSearch;
    TextbookDijkstra textbook;
    for (const Scenario& scenario : Scenarios()) {
        double fast = 1e9;
        double grid = 1e9;
        double literal = 1e9;
        double heap = 1e9;
        for (int round = 0; round < 20; ++round) {
            fast = std::min(fast, Seconds([&] { return scenario.Production(search); }));
            grid = std::min(grid, Seconds([&] { return scenario.OverGrid(gridSearch); }));
            heap = std::min(heap, Seconds([&] { return scenario.Textbook(textbook); }));
            if (round < 3) {
                literal = std::min(literal, Seconds([&] { return scenario.Literal(); }));
            }
        }
        std::printf("  %-19s production %6.2f ms  grid %5.2f ms  literal %8.2f ms  textbook %6.2f "
                    "ms  literal/production %5.1f  production/textbook %.2f  grid/textbook "
                    "%.2f\n",
                    scenario.name, fast * 1e3, grid * 1e3, literal * 1e3, heap * 1e3,
                    literal / fast, fast / heap, grid / heap);
    }
}

// orvelle-cli route over the generated map, corner to corner, minus orvelle-cli info of the same
// map, against the textbook search in this process over the same zone's costs.
void PrintWholeCommand() {
    const std::filesystem::path cli = SiblingProgram("orvelle-cli");
    if (!std::filesystem::exists(cli)) {
        std::printf("\nWhole command: no orvelle-cli beside this program, not measured\n");
        return;
    }
    const TemporaryFile temporary("route.qmap");
    const std::filesystem::path& file = temporary.Path();
    SaveMapFile(*GeneratedMap(), file);
    const Scenario& scenario = Scenarios().back();
    const auto location = [](GridPoint cell) {
        return std::to_string(cell.x + Zone::kMinCoord) + "," +
               std::to_string(cell.y + Zone::kMinCoord);
    };
    const std::vector<std::string> route = {"route",  file.string(),
                                            "--zone", "1",
                                            "--from", location(scenario.table.from),
                                            "--to",   location(scenario.table.to)};
    const std::vector<std::string> info = {"info", file.string()};
    ChildCost routeBest{1e9, 1e9, 0};
    ChildCost infoBest{1e9, 1e9, 0};
    double textbookBest = 1e9;
    TextbookDijkstra textbook;
    for (int round = 0; round < 15; ++round) {
        const ChildCost routeTimes = RunChild(cli, route);
        const ChildCost infoTimes = RunChild(cli, info);
        routeBest.processor = std::min(routeBest.processor, routeTimes.processor);
        routeBest.wall = std::min(routeBest.wall, routeTimes.wall);
        infoBest.processor = std::min(infoBest.processor, infoTimes.processor);
        infoBest.wall = std::min(infoBest.wall, infoTimes.wall);
        textbookBest = std::min(textbookBest, Seconds([&] { return scenario.Textbook(textbook); }));
    }
    const double ownCpu = routeBest.processor - infoBest.processor;
    const double ownWall = routeBest.wall - infoBest.wall;
    std::printf("\nWhole command, orvelle-cli route --from %s --to %s (the open corners of the "
                "generated map's zone, joined by a route) minus orvelle-cli info of the same map, "
                "fastest of 15 interleaved rounds, processor time of the child (user + system, "
                "from wait4):\n",
                location(scenario.table.from).c_str(), location(scenario.table.to).c_str());
    std::printf("  route %6.2f ms  info %6.2f ms  route - info %6.2f ms  textbook in process "
                "%6.2f ms  (route - info)/textbook %.2f (goal 0.50)\n",
                routeBest.processor * 1e3, infoBest.processor * 1e3, ownCpu * 1e3,
                textbookBest * 1e3, ownCpu / textbookBest);
    std::printf("  by wall time, for comparison: route %6.2f ms  info %6.2f ms  ratio %.2f\n",
                routeBest.wall * 1e3, infoBest.wall * 1e3, ownWall / textbookBest);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    PrintWholeCommand();
    return 0;
}
