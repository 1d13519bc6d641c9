// orvelle-demogen FILE: writes the demo map (the one shipped as maps/demo.qmap) to FILE.
#include "core/mapfile/MapFile.h"
#include "mapgen/DemoMap.h"
#include "core/model/Map.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // An option is not a file name: "--help" would otherwise become a map of that name.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: orvelle-demogen FILE.qmap\n", stderr);
        return 2;
    }
    // Update ages are counted back from a fixed day so that the file is the same on every run.
    constexpr int64_t kNow = 1796083200; // 01.12.2026 00:00
    try {
        orvelle::Map map;
        orvelle::GenerateDemoMap(map, kNow);
        orvelle::SaveMapFile(map, argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvelle-demogen: %s\n", error.what());
        return 1;
    }
    return 0;
}
