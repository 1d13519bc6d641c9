#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Writes a PNG picture (8 bits a channel, RGB or RGBA, not interlaced) into a byte sink row by
// row, top row first, holding no more than one row and zlib's window: a picture far larger than
// memory can be written. The sink is borrowed; Finish ends the picture but neither flushes nor
// commits the sink. Errors are PictureError.
namespace orvelle {

class ByteSink;

class PngWriter {
public:
    enum class Channels { Rgb = 3, Rgba = 4 };

    // Each side from 1 to 2^31 - 1 pixels, as the format allows. Writes the signature and header.
    PngWriter(ByteSink& out, uint32_t width, uint32_t height, Channels channels);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    std::size_t RowBytes() const { return rowBytes_; }
    // One row of RowBytes() bytes, pixels left to right, channels in R, G, B(, A) order.
    void WriteRow(const uint8_t* row);
    // Ends the image data and the file; every row must have been written.
    void Finish();

private:
    void Deflate(const uint8_t* bytes, std::size_t size, int flush);
    void WriteChunk(const char (&type)[5], const uint8_t* data, std::size_t size);

    struct State;
    std::unique_ptr<State> state_;
    ByteSink& out_;
    std::size_t rowBytes_;
    uint32_t height_;
    uint32_t rowsWritten_ = 0;
    bool finished_ = false;
};

} // namespace orvelle
