// Memory and speed of the map model: what a zone of default locations costs resident, how long
// creating and freeing zones takes, the hot read paths of the renderer and the route search, and
// what editing costs: the autosave's snapshot and the memory of undo steps.
#include "core/edit/MapDocument.h"
#include "core/edit/SnapshotWriter.h"
#include "mapgen/MapGenerator.h"
#include "core/model/MapClasses.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <new>

namespace {

// Bytes handed out by operator new and not yet returned, as the allocator counts them.
std::atomic<long long> liveBytes{0};

void* CountedAlloc(std::size_t size, std::size_t alignment) {
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}

void CountedFree(void* p) noexcept {
    if (p != nullptr) {
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);
    }
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size, 0);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return CountedAlloc(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return CountedAlloc(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    CountedFree(p);
}

namespace {

using namespace orvelle;

constexpr int kZonesPerMap = 16;

// Bytes per location of zones holding default locations, everything included: what the
// allocator handed out and the pages the grids took from the system.
void BM_ZoneBytesPerLocation(benchmark::State& state) {
    double perLocation = 0;
    for (auto _ : state) {
        Map map;
        const long long before = liveBytes.load();
        long long grids = 0;
        for (int i = 0; i < kZonesPerMap; ++i) {
            map.Zones().Add(std::make_unique<Zone>(&map));
            grids += static_cast<long long>(map.Zones().Last()->GridBytes());
        }
        const long long used = liveBytes.load() - before + grids;
        perLocation = static_cast<double>(used) / (double{kZonesPerMap} * Zone::kLocationCount);
        benchmark::DoNotOptimize(map.Zones().Count());
    }
    state.counters["bytes_per_location"] = perLocation;
    state.counters["sizeof_location"] = sizeof(Location);
}
BENCHMARK(BM_ZoneBytesPerLocation)->Iterations(1)->Unit(benchmark::kMillisecond);

// Creating 16 zones into a map and clearing them again, as reading a map file does.
void BM_CreateAndDestroy16Zones(benchmark::State& state) {
    Map map;
    for (auto _ : state) {
        for (int i = 0; i < kZonesPerMap; ++i) {
            map.Zones().Add(std::make_unique<Zone>(&map));
        }
        map.Zones().Clear();
    }
}
BENCHMARK(BM_CreateAndDestroy16Zones)->Unit(benchmark::kMillisecond);

// The renderer's and the route search's pattern: every cell of a zone through LocationAt.
void BM_ScanZoneThroughLocationAt(benchmark::State& state) {
    Zone zone(nullptr);
    for (auto _ : state) {
        long long sum = 0;
        for (int x = Zone::kMinCoord; x <= Zone::kMaxCoord; ++x) {
            for (int y = Zone::kMinCoord; y <= Zone::kMaxCoord; ++y) {
                const Location* l = zone.LocationAt(x, y);
                sum += l->Ground() + l->RoadForm() + l->Buildings().Count();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Zone::kLocationCount);
}
BENCHMARK(BM_ScanZoneThroughLocationAt)->Unit(benchmark::kMicrosecond);

// A file read sets several fields of every location; each change reports to the zone.
void BM_SetFieldsOfEveryLocation(benchmark::State& state) {
    Map map;
    Zone& zone = map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
    int16_t level = 0;
    for (auto _ : state) {
        ++level;
        for (Location& l : zone.Locations()) {
            l.SetMonsterLevel(level);
            l.SetGround(static_cast<uint8_t>(level % 7));
            l.SetUpdated(level);
        }
    }
    state.SetItemsProcessed(state.iterations() * Zone::kLocationCount * 3);
}
BENCHMARK(BM_SetFieldsOfEveryLocation)->Unit(benchmark::kMillisecond);

// The most the user-interface thread may give to one autosave.
constexpr double kAutosaveGoalMs = 50;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The autosave's cost on the user-interface thread: a deep copy of a generated 16-zone map, which
// a worker then writes and frees. The first copy also pays for fresh memory from the system.
void BM_SnapshotOf16ZoneMap(benchmark::State& state) {
    MapDocument document;
    GenerateMap(document.EditedMap(), 20240517, kZonesPerMap);
    document.ResetHistory();
    const auto firstStart = std::chrono::steady_clock::now();
    auto first = document.Snapshot();
    const double firstMs = MillisecondsSince(firstStart);
    first.reset();
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto copy = document.Snapshot();
        const double ms = MillisecondsSince(start);
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
        benchmark::DoNotOptimize(copy.get());
        copy.reset();
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["first_ms"] = firstMs;
    state.counters["mean_ms"] = meanMs;
    state.counters["goal_ms"] = kAutosaveGoalMs;
    state.counters["mean_of_goal"] = meanMs / kAutosaveGoalMs;
    state.counters["first_of_goal"] = firstMs / kAutosaveGoalMs;
}
BENCHMARK(BM_SnapshotOf16ZoneMap)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The same into the previous snapshot's memory, as an autosave that keeps its copy does; edits
// between the runs change a few locations.
void BM_SnapshotInto16ZoneMap(benchmark::State& state) {
    MapDocument document;
    GenerateMap(document.EditedMap(), 20240517, kZonesPerMap);
    document.ResetHistory();
    const std::unique_ptr<Map> copy = document.Snapshot();
    double totalMs = 0;
    int edit = 0;
    for (auto _ : state) {
        Location& location = document.EditedMap().Zones()[edit % kZonesPerMap].Locations()[edit];
        document.SetName(location, "edited");
        ++edit;
        const auto start = std::chrono::steady_clock::now();
        document.SnapshotInto(*copy);
        const double ms = MillisecondsSince(start);
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = meanMs;
    state.counters["goal_ms"] = kAutosaveGoalMs;
    state.counters["mean_of_goal"] = meanMs / kAutosaveGoalMs;
}
BENCHMARK(BM_SnapshotInto16ZoneMap)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// What an autosave costs the user-interface thread as the program runs it: blank zones made ahead
// on the worker once the map is open, then at each autosave the copy into them while the worker
// writes the previous copy's file no more. Writing itself runs on the worker and is not counted.
void BM_AutosaveOn16ZoneMap(benchmark::State& state) {
    MapDocument document;
    GenerateMap(document.EditedMap(), 20240517, kZonesPerMap);
    document.ResetHistory();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "orvelle-bench-autosave.qmap";
    SnapshotWriter writer;
    writer.Prepare(document);
    writer.Wait();
    double totalMs = 0;
    double worstMs = 0;
    int edit = 0;
    for (auto _ : state) {
        Location& location = document.EditedMap().Zones()[edit % kZonesPerMap].Locations()[edit];
        document.SetName(location, "edited");
        ++edit;
        const auto start = std::chrono::steady_clock::now();
        writer.Start(document, file);
        const double ms = MillisecondsSince(start);
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        writer.Wait();
    }
    std::filesystem::remove(file);
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["goal_ms"] = kAutosaveGoalMs;
    state.counters["worst_of_goal"] = worstMs / kAutosaveGoalMs;
}
BENCHMARK(BM_AutosaveOn16ZoneMap)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// What the history holds per step of one location (a flag toggled on ever other locations), as
// the allocator counts it and as the history's own estimate says.
void BM_HistoryBytesPerOneLocationStep(benchmark::State& state) {
    constexpr int kSteps = 100000;
    double counted = 0;
    double estimated = 0;
    for (auto _ : state) {
        MapDocument document;
        Zone& zone = document.EditedMap().Zones()[document.EditedMap().Zones().Add(
            std::make_unique<Zone>(&document.EditedMap()))];
        document.ResetHistory();
        const long long before = liveBytes.load();
        for (int i = 0; i < kSteps; ++i) {
            Location& location = zone.Locations()[static_cast<std::size_t>(i)];
            document.SetFlag(location, LocationFlag::Dome, true);
        }
        counted = static_cast<double>(liveBytes.load() - before) / kSteps;
        estimated = static_cast<double>(document.History().Bytes()) / kSteps;
    }
    state.counters["allocated_per_step"] = counted;
    state.counters["estimated_per_step"] = estimated;
    state.counters["sizeof_step"] = sizeof(EditStep);
}
BENCHMARK(BM_HistoryBytesPerOneLocationStep)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
