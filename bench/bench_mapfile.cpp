// Times the map file reader and writer against plain zlib on a generated 16-zone map and measures
// the memory a loaded map takes per location. Goals: load at most 1.5 times the inflation of the
// same file, save at most 1.5 times the level-1 deflation of the same text, and at most 64 bytes
// per location besides the texts held.
#include "mapfile/MapFile.h"
#include "mapgen/MapGenerator.h"
#include "model/MapClasses.h"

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

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--memory") {
        return ReportMemory(argv[2]);
    }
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
        const double deflateTime = BestSeconds([&] {
            z_stream stream{};
            deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
            std::string out(256 * 1024, '\0');
            stream.next_in = reinterpret_cast<Bytef*>(text.data());
            stream.avail_in = static_cast<uInt>(text.size());
            int result = Z_OK;
            while (result != Z_STREAM_END) {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = static_cast<uInt>(out.size());
                result = deflate(&stream, Z_FINISH);
            }
            deflateEnd(&stream);
        });
        std::printf("map: %d zones, document text %.1f MB, file %.1f MB\n", kZones,
                    double(text.size()) / 1e6, double(std::filesystem::file_size(file)) / 1e6);
        std::printf("SaveMapFile          %8.1f ms\n", save * 1e3);
        std::printf("deflate (level 1)    %8.1f ms\n", deflateTime * 1e3);
        std::printf("save / deflate       %8.2f\n", save / deflateTime);
    }
    text.clear();
    text.shrink_to_fit();

    std::ifstream in(file, std::ios::binary);
    const std::string compressed{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    const double inflateTime = BestSeconds([&] {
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
    });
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
    return 0;
}
