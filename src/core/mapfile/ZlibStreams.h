#pragma once

#include "mapfile/ByteSink.h"
#include "mapfile/TextBuffer.h"

#include <cstddef>
#include <memory>
#include <string_view>

// The zlib layer of map files: one zlib stream (header, deflate data, Adler-32), inflated into a
// text in memory, and deflated from a byte sink into another sink.
namespace orvelle {

// Inflates one zlib stream fed piece by piece into a text that ends at its first NUL byte.
// Damaged data raises MapFileError "Error".
class MapTextInflater {
public:
    MapTextInflater();
    ~MapTextInflater();
    MapTextInflater(const MapTextInflater&) = delete;
    MapTextInflater& operator=(const MapTextInflater&) = delete;

    // Inflates the next piece of the file. True once the stream has ended; what follows the
    // stream in this piece (and in the rest of the file) does not belong to it.
    bool Feed(std::string_view input);
    // The text. A stream that has not ended is an error, unless nothing at all was fed (an
    // empty file is an empty text).
    TextBuffer Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Inflates a whole zlib stream held in memory.
TextBuffer InflateMapText(std::string_view compressed);

// Compresses what is written into it (zlib level 1, window 15, memory level 8, default
// strategy) and writes the stream into another sink, which it borrows.
class DeflateSink final : public ByteSink {
public:
    explicit DeflateSink(ByteSink& output);
    ~DeflateSink() override;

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
