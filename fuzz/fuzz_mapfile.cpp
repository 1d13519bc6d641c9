// Feeds the map file reader arbitrary bytes: a zlib stream when the input starts like one, else a
// document text. Whatever is read is written again as an export, and for maps of at most one zone
// (zones are costly under the sanitizers) the export must read back and be stable from the second
// round on.
#include "core/mapfile/MapFile.h"
#include "core/mapfile/MapFileError.h"
#include "core/mapfile/MapTextStream.h"
#include "core/mapfile/StringSink.h"
#include "core/model/MapClasses.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orvelle;

namespace {

// Every zone costs a whole grid of locations; a few are enough to reach every path.
constexpr std::size_t kMaxZones = 3;

std::size_t CountZones(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("<ZONE"); at != std::string_view::npos;
         at = text.find("<ZONE", at + 1)) {
        ++count;
    }
    return count;
}

std::string Exported(std::string_view text) {
    Map map;
    ParseMapText(text, map);
    StringSink sink;
    WriteMap(map, sink, SaveMode::ExportOnly);
    return sink.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    TextBuffer inflated;
    std::string_view text = input;
    if (size > 0 && data[0] == 0x78) {
        try {
            inflated = InflateMapText(input);
        } catch (const MapFileError&) {
            return 0;
        }
        text = inflated.View();
    }
    if (CountZones(text) > kMaxZones) {
        return -1;
    }
    Map map;
    int messages = 0;
    try {
        ParseMapText(text, map, [&messages](std::string_view) { ++messages; });
    } catch (const MapFileError&) {
        if (!map.Zones().Empty()) {
            std::abort(); // a failed read must leave the map as it was
        }
        return 0;
    }
    StringSink first;
    WriteMap(map, first, SaveMode::ExportOnly);
    if (map.Zones().Count() <= 1) {
        const std::string second = Exported(first.Text());
        if (Exported(second) != second) {
            std::abort();
        }
    }
    return 0;
}
