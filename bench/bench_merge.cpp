// Times merging another player's map into a generated 16-zone map, which differs in about a tenth
// of its locations, against reading that map from its file, in the same run; then undoing and
// redoing the merge step. Goals: the merge at most 0.3 times the reading (reading not counted in
// the merge), undo and redo about as quick as the merge.
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "mapgen/MapGenerator.h"
#include "mapgen/MapVariant.h"
#include "core/merge/MergeReport.h"
#include "core/model/Map.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace orvelle;

namespace {

constexpr int kZones = 16;
constexpr int kRuns = 5;
constexpr double kMergeGoal = 0.3;

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::filesystem::path mineFile = dir / ("orvelle-bench-mine-" + std::to_string(getpid()));
    const std::filesystem::path theirFile =
        dir / ("orvelle-bench-theirs-" + std::to_string(getpid()));
    {
        Map mine;
        GenerateMap(mine, 20240517, kZones);
        SaveMapFile(mine, mineFile);
        MakeMapVariant(mine, 77, 100);
        SaveMapFile(mine, theirFile);
    }

    // Each measure is the best of a few runs: other work on the machine must not count.
    double read = 1e300;
    double merge = 1e300;
    double undo = 1e300;
    double redo = 1e300;
    std::size_t stepBytes = 0;
    MergeReport::Counts counts;
    for (int run = 0; run < kRuns; ++run) {
        auto theirs = std::make_unique<Map>();
        read = std::min(read, Seconds([&] { LoadMapFile(theirFile, *theirs); }));
        MapDocument document;
        document.Load(mineFile);
        merge = std::min(merge, Seconds([&] { document.Merge(*theirs, "theirs.qmap"); }));
        stepBytes = document.History().Bytes();
        counts = document.LastMerge()->Totals();
        undo = std::min(undo, Seconds([&] { document.Undo(); }));
        redo = std::min(redo, Seconds([&] { document.Redo(); }));
    }
    std::filesystem::remove(mineFile);
    std::filesystem::remove(theirFile);

    std::printf("merged: %d locations taken as newer, %d kept as newer, %d conflicts, "
                "%d annotations taken, %d paths and %d ways added\n",
                counts.takenAsNewer, counts.keptAsNewer, counts.conflicts, counts.annotationsTaken,
                counts.pathsAdded, counts.waysAdded);
    std::printf("reading their map:   %8.1f ms\n", read * 1000);
    std::printf("merge (no reading):  %8.1f ms  = %.3f of reading (goal %.1f)\n", merge * 1000,
                merge / read, kMergeGoal);
    std::printf("undo of the merge:   %8.1f ms  = %.3f of reading, %.2f of the merge\n",
                undo * 1000, undo / read, undo / merge);
    std::printf("redo of the merge:   %8.1f ms  = %.3f of reading, %.2f of the merge\n",
                redo * 1000, redo / read, redo / merge);
    std::printf("the merge step holds %.1f MB of the history's %.0f MB\n",
                double(stepBytes) / (1 << 20), double(EditHistory::kDefaultMaxBytes) / (1 << 20));
    return 0;
}
