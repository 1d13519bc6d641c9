/*
 * Implements zlib helpers for map file tests. Compressed deflates the text in one call.
 * Decompressed inflates one stream in 64 KiB pieces and stops at the stream's end. The file
 * helpers wrap these two around plain file reads and writes, and MapText saves a map into a string
 * sink.
 */
#include "support/MapFileSupport.h"

#include "core/mapfile/ByteSink.h"
#include "core/mapfile/MapFile.h"
#include "core/mapfile/StringSink.h"
#include "support/TestSupport.h"

#include <stdexcept>
#include <zlib.h>

namespace orvelle::test {

std::string Compressed(std::string_view text, int level) {
    // compressBound is the largest size the output can reach, so a single call suffices.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    // compress2 stores the real length in size, and the buffer is cut to it.
    out.resize(size);
    return out;
}

std::string Decompressed(std::string_view stream) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    char buffer[65536];
    int result = Z_OK;
    // inflate returns Z_OK while it makes progress and Z_STREAM_END at the stream's end. Bytes
    // after the end are never read, and input that runs out earlier ends the loop with an error.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        // Output is appended even after the last call, which may still have filled part of the
        // buffer.
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("damaged zlib stream");
    }
    return out;
}

void WriteMapText(const std::filesystem::path& path, std::string_view text) {
    WriteFileBytes(path, Compressed(text));
}

std::string ReadMapFileText(const std::filesystem::path& path) {
    return Decompressed(ReadFileBytes(path));
}

std::string MapText(const Map& map) {
    StringSink sink;
    WriteMap(map, sink);
    return sink.Text();
}

} // namespace orvelle::test
