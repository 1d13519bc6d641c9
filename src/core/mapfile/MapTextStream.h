#pragma once

#include "core/mapfile/TextBuffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

// Reading the zlib layer of map files: one zlib stream (header, deflate data, Adler-32) inflated
// into a text.
namespace orvelle {

// The text held in one zlib stream, read piece by piece from a file or from memory. The text ends
// at the end of the stream or at its first NUL byte; bytes after the stream are ignored. Damaged
// data and a stream cut short raise MapFileError "Error"; an empty input is an empty text.
class MapTextStream {
public:
    // Reads the stream held in memory, which must outlive this object.
    explicit MapTextStream(std::string_view compressed);
    // Reads the stream from an open file (borrowed); the name is for error messages.
    MapTextStream(int fd, std::filesystem::path fileName);
    ~MapTextStream();
    MapTextStream(const MapTextStream&) = delete;
    MapTextStream& operator=(const MapTextStream&) = delete;

    // Inflates up to room bytes of text into out; 0 once the text has ended.
    std::size_t Read(char* out, std::size_t room);
    // For a caller that reads every byte of the text anyway, on another thread than this stream's:
    // from now on Read hands out the whole text, NUL bytes and all, and leaves its Adler-32 (zlib's
    // adler32 from 1) to the caller, who passes it to Verify once Read has returned 0.
    void LeaveChecksToCaller();
    // Raises the stream's error when the sum is not the one the stream ends with.
    void Verify(uint32_t sum) const;
    // Reads and checks whatever the text left of the stream.
    void Finish();
    // The rest of the text, then Finish.
    TextBuffer ReadAll();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole text of a stream held in memory.
TextBuffer InflateMapText(std::string_view compressed);

} // namespace orvelle
