/*
 * Streams a PNG through one zlib deflate stream. The constructor checks the size, starts the
 * stream and writes the signature and IHDR, and each WriteRow feeds a filter byte and the row.
 * Deflate fills State's buffer and emits it as an IDAT chunk each time it fills. Finish ends the
 * stream, writes the last partial IDAT and then IEND. Calls must go: constructor, exactly height
 * WriteRow calls, then Finish.
 */
#include "core/picture/PngWriter.h"

#include "core/mapfile/ByteSink.h"
#include "core/picture/PictureError.h"

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace orvelle {

namespace {

constexpr uint32_t kMaxSide = 0x7FFFFFFFu;
// Compressed data goes out in IDAT chunks of this size.
constexpr std::size_t kChunkData = 64 * 1024;

void PutBigEndian(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

} // namespace

// It is only declared in the header, so zlib's types stay out of it.
struct PngWriter::State {
    z_stream zlib{};
    bool open = false;
    std::vector<uint8_t> chunk = std::vector<uint8_t>(kChunkData);
    uint8_t filter = 0; // every row unfiltered
};

PngWriter::PngWriter(ByteSink& out, uint32_t width, uint32_t height, Channels channels)
    : state_(std::make_unique<State>()), out_(out),
      rowBytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)),
      height_(height) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        throw PictureError("A PNG picture cannot be " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels");
    }
    if (deflateInit(&state_->zlib, Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw PictureError("Not enough memory to compress the picture");
    }
    // This is set only once deflateInit has succeeded, so the destructor ends the stream only
    // while it is live and not already ended by Finish.
    state_->open = true;
    state_->zlib.next_out = state_->chunk.data();
    state_->zlib.avail_out = static_cast<uInt>(state_->chunk.size());
    out_.Append(std::string_view("\x89PNG\r\n\x1a\n", 8));
    uint8_t header[13];
    PutBigEndian(header, width);
    PutBigEndian(header + 4, height);
    header[8] = 8; // bits per channel
    // PNG colour type 2 is truecolour, and 6 is truecolour with alpha.
    header[9] = channels == Channels::Rgb ? 2 : 6;
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering, one filter byte per row
    header[12] = 0; // not interlaced
    WriteChunk("IHDR", header, sizeof header);
}

PngWriter::~PngWriter() {
    if (state_->open) {
        deflateEnd(&state_->zlib);
    }
}

void PngWriter::WriteRow(const uint8_t* row) {
    if (finished_ || rowsWritten_ == height_) {
        throw PictureError("More rows than the picture has");
    }
    // Filter byte 0 means no filtering. Fed as its own input, it lands in the same stream just
    // before the row.
    Deflate(&state_->filter, 1, Z_NO_FLUSH);
    Deflate(row, rowBytes_, Z_NO_FLUSH);
    ++rowsWritten_;
}

void PngWriter::Finish() {
    if (finished_) {
        return;
    }
    if (rowsWritten_ != height_) {
        throw PictureError("The picture has " + std::to_string(height_) + " rows, " +
                           std::to_string(rowsWritten_) + " were written");
    }
    Deflate(nullptr, 0, Z_FINISH);
    deflateEnd(&state_->zlib);
    state_->open = false;
    WriteChunk("IEND", nullptr, 0);
    finished_ = true;
}

void PngWriter::Deflate(const uint8_t* bytes, std::size_t size, int flush) {
    z_stream& z = state_->zlib;
    // zlib takes less than 4 GiB a call; a row may be longer.
    constexpr std::size_t kMaxInput = std::size_t{1} << 30;
    // Input goes in pieces of at most 2^30 bytes so avail_in, a uInt, cannot overflow, and only
    // the last piece carries the caller's flush. A 2.5 GiB row would go in as 1, 1 and 0.5 GiB.
    for (;;) {
        const std::size_t piece = size < kMaxInput ? size : kMaxInput;
        const bool last = piece == size;
        const int mode = last ? flush : Z_NO_FLUSH;
        z.next_in = const_cast<Bytef*>(bytes);
        z.avail_in = static_cast<uInt>(piece);
        for (;;) {
            // A full buffer goes out as one whole IDAT before deflate runs again, so every IDAT
            // but the last holds exactly kChunkData bytes.
            if (z.avail_out == 0) {
                WriteChunk("IDAT", state_->chunk.data(), state_->chunk.size());
                z.next_out = state_->chunk.data();
                z.avail_out = static_cast<uInt>(state_->chunk.size());
            }
            const int result = deflate(&z, mode);
            if (result == Z_STREAM_ERROR) {
                throw PictureError("The picture could not be compressed");
            }
            // Without finishing, a call is complete once all input is taken and output room
            // remains. With no room left, deflate may still hold output, so the loop runs again.
            const bool done =
                mode == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0;
            if (done) {
                break;
            }
        }
        if (last) {
            break;
        }
        bytes += piece;
        size -= piece;
    }
    if (flush == Z_FINISH) {
        // The partial buffer becomes the last IDAT; when it holds nothing, no IDAT is written.
        const std::size_t used = state_->chunk.size() - z.avail_out;
        if (used > 0) {
            WriteChunk("IDAT", state_->chunk.data(), used);
        }
    }
}

void PngWriter::WriteChunk(const char (&type)[5], const uint8_t* data, std::size_t size) {
    uint8_t head[8];
    PutBigEndian(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    // The CRC covers the type and the data but not the length.
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) {
        crc = crc32(crc, data, static_cast<uInt>(size));
    }
    uint8_t tail[4];
    PutBigEndian(tail, static_cast<uint32_t>(crc));
    out_.Append(std::string_view(reinterpret_cast<const char*>(head), sizeof head));
    out_.Append(std::string_view(reinterpret_cast<const char*>(data), size));
    out_.Append(std::string_view(reinterpret_cast<const char*>(tail), sizeof tail));
}

} // namespace orvelle
