/*
 * Feeds bytes through one zlib deflate stream into a borrowed output sink. Small writes gather in
 * this sink's own buffer and reach Deflate when it drains. Compress flushes that buffer and passes
 * a large block straight to zlib. Finish ends the stream with Z_FINISH and flushes the output, and
 * the destructor releases the zlib state.
 */
#include "core/mapfile/DeflateSink.h"

#include "core/mapfile/MapFileError.h"

#include <algorithm>
#include <new>
#include <zlib.h>

namespace orvelle {

struct DeflateSink::State {
    z_stream stream{};
};

DeflateSink::DeflateSink(ByteSink& output)
    : ByteSink(256 * 1024), state_(std::make_unique<State>()), output_(output) {
    // Level 1 is zlib's fastest setting; a failed initialisation is reported as running out of
    // memory.
    if (deflateInit2(&state_->stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
}

DeflateSink::~DeflateSink() {
    deflateEnd(&state_->stream);
}

void DeflateSink::Drain(std::string_view bytes) {
    Deflate(bytes, Z_NO_FLUSH);
}

void DeflateSink::Compress(std::string_view bytes) {
    // Flushing first keeps the buffered bytes ahead of these in the stream.
    Flush();
    Deflate(bytes, Z_NO_FLUSH);
}

void DeflateSink::Finish() {
    Flush();
    Deflate({}, Z_FINISH);
    output_.Flush();
}

void DeflateSink::Deflate(std::string_view bytes, int flush) {
    z_stream& stream = state_->stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    // Each round asks for at most 64 KB, or the output's whole capacity when that is smaller,
    // since Reserve must not exceed capacity.
    const std::size_t room = std::min<std::size_t>(64 * 1024, output_.Capacity());
    for (;;) {
        char* out = output_.Reserve(room);
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = static_cast<uInt>(room);
        const int result = deflate(&stream, flush);
        // Commits only what deflate produced: the room minus what it left unused.
        output_.Commit(out + (room - stream.avail_out));
        if (result == Z_STREAM_END) {
            return;
        }
        // Z_BUF_ERROR means only that no progress was possible this round, so the loop goes on
        // with fresh output room.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            throw MapFileError("Error");
        }
        // Without a flush, the call is done once all input is consumed and output room was left
        // over; with Z_FINISH the loop runs until Z_STREAM_END.
        if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out > 0) {
            return;
        }
    }
}

} // namespace orvelle
