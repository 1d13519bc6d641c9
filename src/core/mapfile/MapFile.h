#pragma once

#include "mapfile/ByteSink.h"
#include "mapfile/TextBuffer.h"

#include <filesystem>
#include <functional>
#include <string_view>

// Map files: a whole map (zones, locations, buildings, paths, portal ways) as XML-like text in one
// zlib stream, and the export file of marked locations in the same format. Reading replaces the
// map's content only when the whole file has been read; writing replaces the file only when the
// whole stream has been written. Errors are MapFileError with the message for the user.
namespace orvelle {

class Map;

// Receives the reader's messages to the user (such as a portal way naming an unknown zone);
// reading goes on when it returns.
using MapMessageHandler = std::function<void(std::string_view message)>;

enum class SaveMode {
    Full,       // the whole map
    ExportOnly, // the locations marked for export, no paths
};

// Replaces the content of the map by the content of the file and clears its Modified flag. On any
// error the map stays as it was.
void LoadMapFile(const std::filesystem::path& fileName, Map& map,
                 const MapMessageHandler& onMessage = {});

// Writes the map into the file (created, or replaced as a whole). Modified is not touched.
bool SaveMapFile(const Map& map, const std::filesystem::path& fileName,
                 SaveMode mode = SaveMode::Full);

// The steps of reading and writing.
// The decompressed text of a file, ending at its first NUL byte.
TextBuffer ReadMapText(const std::filesystem::path& fileName);
// Scans a document text into the map, as LoadMapFile does after decompressing.
void ParseMapText(std::string_view text, Map& map, const MapMessageHandler& onMessage = {});
// Writes the document text of the map into the sink.
void WriteMap(const Map& map, ByteSink& sink, SaveMode mode = SaveMode::Full);

} // namespace orvelle
