#pragma once

#include "mapfile/ByteSink.h"
#include "mapfile/TextBuffer.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

// The zlib layer of map files: one zlib stream (header, deflate data, Adler-32), inflated into a
// text in memory, and deflated from a byte sink into another sink.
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

// Compresses what is written into it (zlib level 1, window 15, memory level 8, default
// strategy) and writes the stream into another sink, which it borrows.
class DeflateSink final : public ByteSink {
public:
    explicit DeflateSink(ByteSink& output);
    ~DeflateSink() override;

    // Compresses the bytes where they are, after what is buffered.
    void Compress(std::string_view bytes);
    // Compresses what is buffered, ends the stream and flushes the output sink.
    void Finish();

protected:
    void Drain(std::string_view bytes) override;

private:
    void Deflate(std::string_view bytes, int flush);

    struct State;
    std::unique_ptr<State> state_;
    ByteSink& output_;
};

} // namespace orvelle
