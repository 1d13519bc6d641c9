#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Helpers for map file tests: documents compressed the way any zlib writer may do it, and the
// text a map saves as.
namespace orvelle {
class Map;
}

namespace orvelle::test {

// The text as one zlib stream at the given level.
std::string Compressed(std::string_view text, int level = 6);
// The text of one zlib stream (trailing bytes ignored); throws on damaged data.
std::string Decompressed(std::string_view stream);
// Writes the text compressed into a file.
void WriteMapText(const std::filesystem::path& path, std::string_view text);
// The decompressed content of a map file.
std::string ReadMapFileText(const std::filesystem::path& path);
// The document text a full save of the map writes.
std::string MapText(const Map& map);

} // namespace orvelle::test
