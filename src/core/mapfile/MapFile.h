#pragma once

#include "core/mapfile/ByteSink.h"
#include "core/mapfile/TextBuffer.h"
#include "core/mapfile/TextPipeShape.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Map files: a whole map (zones, locations, buildings, paths, portal ways) as XML-like text in one
// zlib stream, and the export file of marked locations in the same format. Reading replaces the
// map's content only when the whole file has been read; writing replaces the file only when the
// whole stream has been written. Errors are MapFileError with the message for the user.
namespace orvelle {

class Map;

// The fixed start of the message for a portal way whose source or target zone the map lacks: the
// text players of these maps know, kept word for word.
inline constexpr std::string_view kUnknownZoneWayMessage = "Fuck!";
// That message with the ids the way names, as the reader tells it.
std::string UnknownZoneWayMessage(int sourceZone, int targetZone);

// Receives the reader's messages to the user (such as a portal way naming an unknown zone);
// reading goes on when it returns.
using MapMessageHandler = std::function<void(std::string_view message)>;

// What a map file may hold at most. No real map comes near these; they keep a small or damaged
// file from taking all memory (zlib makes a thousand bytes of text of one byte of file). A file
// beyond one of them is refused with an error naming the file and the limit.
struct MapFileLimits {
    int zones = 256;                   // every zone holds 130,321 locations, about 2.6 MB
    std::size_t partBytes = 4 << 20;   // one tag with its attributes, one text, one comment
    std::size_t elements = 4'000'000;  // buildings, paths, path points and portal ways
    std::size_t textBytes = 256 << 20; // names, clans, notes and the other texts
};

enum class SaveMode {
    Full,       // the whole map
    ExportOnly, // the locations marked for export, no paths
};

// Replaces the content of the map by the content of the file. On any error the map stays as it
// was; running out of memory is reported as a MapFileError too. A name that is not a regular file
// (a directory, a FIFO, a device) is refused without waiting on it. The file is inflated on a
// thread of its own while this one reads the text.
void LoadMapFile(const std::filesystem::path& fileName, Map& map,
                 const MapMessageHandler& onMessage = {}, const MapFileLimits& limits = {},
                 const TextPipeShape& shape = {});

// Writes the map into the file (created, or replaced as a whole). The text is deflated on a
// thread of its own while this one writes it.
bool SaveMapFile(const Map& map, const std::filesystem::path& fileName,
                 SaveMode mode = SaveMode::Full, const TextPipeShape& shape = {});

// The steps of reading and writing.
// The decompressed text of a file, ending at its first NUL byte.
TextBuffer ReadMapText(const std::filesystem::path& fileName);
// Scans a document text into the map, as LoadMapFile does after decompressing. The text is in
// memory already, so the size of its parts is not limited.
void ParseMapText(std::string_view text, Map& map, const MapMessageHandler& onMessage = {},
                  const MapFileLimits& limits = {});
// Writes the document text of the map into the sink.
void WriteMap(const Map& map, ByteSink& sink, SaveMode mode = SaveMode::Full);

} // namespace orvelle
