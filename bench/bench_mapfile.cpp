// Times the map file reader and writer against plain zlib on a generated 16-zone map and measures
// the memory a loaded map takes per location, in this process. Then times whole orvelle-cli
// processes on the generator's busy and sparse 8-zone maps against plain zlib on the same file and
// text, with the scan's own speed on one thread, and measures the peak memory of orvelle-cli info
// per location of default zones. Goals: info at most 1.2 times the inflation on both maps, convert
// less info at most 1.1 times the level-1 deflation, and at most 24 bytes per location.
#include "core/mapfile/MapFile.h"
#include "core/mapfile/StringSink.h"
#include "mapgen/MapGenerator.h"
#include "core/model/MapClasses.h"
#include "support/ChildProcess.h"
#include "support/TemporaryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace orvelle;

namespace {

constexpr int kZones = 16;
constexpr int kRuns = 3;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The best of a few runs in processor time: other work on the machine must not count.
double BestSeconds(const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const double start = CpuSeconds();
        work();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t TextBytes(const Map& map) {
    std::size_t bytes = 0;
    for (const Zone& zone : map.Zones()) {
        for (const Location& location : zone.Locations()) {
            bytes += location.Name().size() + location.Clan().size() + location.Notes().size();
            for (const Building& building : location.Buildings()) {
                bytes += building.Name().size();
            }
        }
    }
    return bytes;
}

// Loads the file and prints the memory it took; runs in a process of its own (see main).
int ReportMemory(const char* file) {
    const std::size_t before = ResidentBytes();
    auto map = std::make_unique<Map>();
    LoadMapFile(file, *map);
    const std::size_t after = ResidentBytes();
    const double locations = double(map->Zones().Count()) * Zone::kLocationCount;
    std::printf("resident memory per location: %.1f bytes (of them texts held: %.1f)\n",
                double(after - before) / locations, double(TextBytes(*map)) / locations);
    return 0;
}

// Plain zlib: the same file inflated and the same text deflated at level 1, from memory into a
// small buffer, as fast as zlib goes.
void PlainInflate(const std::string& compressed) {
    z_stream stream{};
    inflateInit(&stream);
    std::string out(256 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
    }
    inflateEnd(&stream);
}

void PlainDeflate(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(256 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        result = deflate(&stream, Z_FINISH);
    }
    deflateEnd(&stream);
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Wall and processor time of one run; the fastest of several keeps the least disturbed.
struct Cost {
    double wall = 1e300;
    double processor = 1e300;

    void Keep(double wallSeconds, double processorSeconds) {
        wall = std::min(wall, wallSeconds);
        processor = std::min(processor, processorSeconds);
    }
};

template <typename Work> void KeepInProcess(Cost& cost, Work work) {
    const double wall = WallSeconds();
    const double processor = ThreadSeconds();
    work();
    cost.Keep(WallSeconds() - wall, ThreadSeconds() - processor);
}

constexpr int kWholeZones = 8;
constexpr int kWholeRounds = 20;
constexpr int kMemoryRounds = 3;

// A map of default zones, written by a child process of this program (see main).
int WriteDefaultMap(int zones, const char* file) {
    Map map;
    for (int i = 1; i <= zones; ++i) {
        map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))].SetId(i);
    }
    SaveMapFile(map, file);
    return 0;
}

struct PeakMemory {
    long long manyKiB = 1LL << 60;
    long long oneKiB = 1LL << 60;

    double PerLocation() const {
        return double(manyKiB - oneKiB) * 1024 / (double(kWholeZones - 1) * Zone::kLocationCount);
    }
};

// Peak memory of orvelle-cli info on 8 default zones less that on 1, so that the program itself
// and the reader's buffers drop out. A child starts out with its parent's peak (it is spawned in
// the parent's memory and keeps the peak across exec), so this runs while this process is still
// small, and the maps are written by children too.
PeakMemory MeasurePeakMemory(const std::filesystem::path& cli) {
    PeakMemory memory;
    const TemporaryFile many("mapfile-default-8.qmap");
    const TemporaryFile one("mapfile-default-1.qmap");
    const std::filesystem::path self = SiblingProgram("orvelle-bench-mapfile");
    RunChild(self, {"--default-map", std::to_string(kWholeZones), many.Path().string()});
    RunChild(self, {"--default-map", "1", one.Path().string()});
    for (int round = 0; round < kMemoryRounds; ++round) {
        memory.manyKiB =
            std::min(memory.manyKiB, RunChild(cli, {"info", many.Path().string()}).peakResidentKiB);
        memory.oneKiB =
            std::min(memory.oneKiB, RunChild(cli, {"info", one.Path().string()}).peakResidentKiB);
    }
    return memory;
}

// The maps the whole processes read: the generator's busy one, and a sparse one whose text
// compresses much better, so that inflation is quick and the scan has to keep up with it.
struct WholeMap {
    const char* name;
    MapDensity density;
};
constexpr WholeMap kWholeMaps[] = {{"busy", MapDensity::Busy}, {"sparse", MapDensity::Sparse}};

// orvelle-cli info and convert of an 8-zone map against plain zlib on the same file and text in
// this process, and the scan alone: loading on one thread less the inflation, in this process.
void PrintWholeProcesses(const std::filesystem::path& cli, const WholeMap& wholeMap) {
    const TemporaryFile file(std::string("mapfile-8-") + wholeMap.name + ".qmap");
    const TemporaryFile converted(std::string("mapfile-8-") + wholeMap.name + "-converted.qmap");
    std::string text;
    {
        Map map;
        GenerateMap(map, 20240501, kWholeZones, wholeMap.density);
        StringSink sink;
        WriteMap(map, sink);
        text = sink.Text();
        SaveMapFile(map, file.Path());
    }
    const std::string compressed = FileBytes(file.Path());
    const std::vector<std::string> info = {"info", file.Path().string()};
    const std::vector<std::string> convert = {"convert", file.Path().string(),
                                              converted.Path().string()};
    Cost infoCost;
    Cost convertCost;
    Cost inflateCost;
    Cost deflateCost;
    Cost oneThreadCost;
    for (int round = 0; round < kWholeRounds; ++round) {
        const ChildCost infoRun = RunChild(cli, info);
        infoCost.Keep(infoRun.wall, infoRun.processor);
        const ChildCost convertRun = RunChild(cli, convert);
        convertCost.Keep(convertRun.wall, convertRun.processor);
        KeepInProcess(inflateCost, [&] { PlainInflate(compressed); });
        KeepInProcess(deflateCost, [&] { PlainDeflate(text); });
        auto map = std::make_unique<Map>();
        KeepInProcess(oneThreadCost, [&] {
            LoadMapFile(file.Path(), *map, {}, {}, TextPipeShape{.ownThread = false});
        });
    }
    if (FileBytes(converted.Path()) != compressed) {
        std::printf("\nwhole processes: convert did not write the file it read\n");
    }
    const double megabytes = double(text.size()) / 1e6;
    std::printf("\nWhole processes on the generator's %s %d-zone map (file %.1f MB, text %.1f MB, "
                "%.1f:1), fastest of %d interleaved rounds:\n",
                wholeMap.name, kWholeZones, double(compressed.size()) / 1e6, megabytes,
                double(text.size()) / double(compressed.size()), kWholeRounds);
    const auto row = [](const char* what, const Cost& cost) {
        std::printf("  %-46s wall %7.1f ms  processor %7.1f ms\n", what, cost.wall * 1e3,
                    cost.processor * 1e3);
    };
    row("orvelle-cli info FILE", infoCost);
    row("orvelle-cli convert FILE OUT", convertCost);
    row("zlib inflate of FILE, in process", inflateCost);
    row("zlib deflate level 1 of the text, in process", deflateCost);
    row("LoadMapFile on one thread, in process", oneThreadCost);
    std::printf("  info / inflate                 %5.2f  (goal 1.20)  by processor time %5.2f\n",
                infoCost.wall / inflateCost.wall, infoCost.processor / inflateCost.processor);
    std::printf("  (convert - info) / deflate     %5.2f  (goal 1.10)  by processor time %5.2f\n",
                (convertCost.wall - infoCost.wall) / deflateCost.wall,
                (convertCost.processor - infoCost.processor) / deflateCost.processor);
    // Processor time, so that other work on the machine counts as little as it can.
    std::printf("  scan, one thread               %5.0f MB/s of text  (inflate %.0f MB/s of text; "
                "load on one thread less inflate)\n",
                megabytes / (oneThreadCost.processor - inflateCost.processor),
                megabytes / inflateCost.processor);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--memory") {
        return ReportMemory(argv[2]);
    }
    if (argc == 4 && std::string_view(argv[1]) == "--default-map") {
        return WriteDefaultMap(std::atoi(argv[2]), argv[3]);
    }
    const std::filesystem::path cli = SiblingProgram("orvelle-cli");
    const bool withCli = std::filesystem::exists(cli);
    const PeakMemory memory = withCli ? MeasurePeakMemory(cli) : PeakMemory{};
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("orvelle-bench-" + std::to_string(getpid()) + ".qmap");

    std::string text;
    {
        Map map;
        GenerateMap(map, 20240501, kZones);
        StringSink sink;
        WriteMap(map, sink);
        text = sink.Text();
        const double save = BestSeconds([&] { SaveMapFile(map, file); });
        const double deflateTime = BestSeconds([&] { PlainDeflate(text); });
        std::printf("map: %d zones, document text %.1f MB, file %.1f MB\n", kZones,
                    double(text.size()) / 1e6, double(std::filesystem::file_size(file)) / 1e6);
        std::printf("SaveMapFile          %8.1f ms\n", save * 1e3);
        std::printf("deflate (level 1)    %8.1f ms\n", deflateTime * 1e3);
        std::printf("save / deflate       %8.2f\n", save / deflateTime);
    }
    text.clear();
    text.shrink_to_fit();

    const std::string compressed = FileBytes(file);
    const double inflateTime = BestSeconds([&] { PlainInflate(compressed); });
    // Only the reading counts, not freeing the maps afterwards.
    std::vector<std::unique_ptr<Map>> maps;
    const double load = BestSeconds([&] {
        maps.push_back(std::make_unique<Map>());
        LoadMapFile(file, *maps.back());
    });
    maps.clear();
    std::printf("LoadMapFile          %8.1f ms\n", load * 1e3);
    std::printf("inflate              %8.1f ms\n", inflateTime * 1e3);
    std::printf("load / inflate       %8.2f\n", load / inflateTime);
    // A fresh process, so that memory freed before does not hide what the map takes.
    std::fflush(stdout);
    const std::string command =
        "'/proc/" + std::to_string(getpid()) + "/exe' --memory '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::puts("memory: not measured");
    }
    std::filesystem::remove(file);
    if (withCli) {
        std::printf("\nThe ratios of whole processes use wall time: reading and writing run on two "
                    "threads, and the wait is what a user sees; processor time adds up both "
                    "threads and is shown beside.\n");
        for (const WholeMap& wholeMap : kWholeMaps) {
            PrintWholeProcesses(cli, wholeMap);
        }
        std::printf("\nPeak resident memory of orvelle-cli info (wait4), %d default zones %.1f MiB "
                    "less 1 zone %.1f MiB:\n  %.2f bytes per location  (goal 24)  "
                    "sizeof(Location) %zu\n",
                    kWholeZones, double(memory.manyKiB) / 1024, double(memory.oneKiB) / 1024,
                    memory.PerLocation(), sizeof(Location));
    } else {
        std::printf("\nwhole processes: no orvelle-cli beside this program, not measured\n");
    }
    return 0;
}
