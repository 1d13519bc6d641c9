/*
 * MapTextInflater pushes compressed pieces through one zlib inflate stream into a TextBuffer,
 * keeping text only up to the first NUL; later output lands in a throwaway buffer so zlib still
 * checks the rest. Feed returns true once the stream has ended and ignores further input, and
 * Finish hands over the text or throws when input came but the stream never ended. DeflateSink
 * compresses what it receives into a zlib stream written through the output sink's Reserve and
 * Commit.
 */
#include "mapfile/ZlibStreams.h"

#include "mapfile/MapFileError.h"

#include <cstring>
#include <zlib.h>

namespace orvelle {
namespace {

[[noreturn]] void ThrowStreamError() {
    throw MapFileError("Error");
}

constexpr std::size_t kInflateChunk = 256 * 1024;
// avail_in and avail_out are uInt, so input and output are handed to zlib in pieces of at most 1
// GiB.
constexpr uInt kMaxZlibChunk = 1u << 30;

} // namespace

struct MapTextInflater::State {
    z_stream stream{};
    TextBuffer text;
    bool fed = false;
    bool ended = false;
    bool sawNul = false;
    // Output after the first NUL is checked by zlib but not kept.
    std::unique_ptr<char[]> discard;
};

MapTextInflater::MapTextInflater() : state_(std::make_unique<State>()) {
    if (inflateInit(&state_->stream) != Z_OK) {
        throw std::bad_alloc();
    }
}

MapTextInflater::~MapTextInflater() {
    inflateEnd(&state_->stream);
}

bool MapTextInflater::Feed(std::string_view input) {
    State& s = *state_;
    if (s.ended) {
        return true;
    }
    // Only non-empty input counts, so an empty input gives an empty text without an error from
    // Finish.
    s.fed = s.fed || !input.empty();
    while (!input.empty()) {
        const auto piece = static_cast<uInt>(std::min<std::size_t>(input.size(), kMaxZlibChunk));
        s.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        s.stream.avail_in = piece;
        while (s.stream.avail_in > 0) {
            char* out;
            if (s.sawNul) {
                if (!s.discard) {
                    s.discard = std::make_unique<char[]>(kInflateChunk);
                }
                out = s.discard.get();
            } else {
                // Room grows with the text so that large texts take few rounds.
                out = s.text.Room(std::max(kInflateChunk, s.text.Size() / 4));
            }
            const auto room = static_cast<uInt>(
                s.sawNul ? kInflateChunk
                         : std::min<std::size_t>(s.text.Capacity() - s.text.Size(), kMaxZlibChunk));
            s.stream.next_out = reinterpret_cast<Bytef*>(out);
            s.stream.avail_out = room;
            const uInt before = s.stream.avail_in;
            const int result = inflate(&s.stream, Z_NO_FLUSH);
            const std::size_t produced = room - s.stream.avail_out;
            if (!s.sawNul) {
                // The text keeps only the bytes before a NUL; from then on output goes to the
                // discard buffer.
                if (const void* nul = std::memchr(out, 0, produced)) {
                    s.text.Extend(static_cast<std::size_t>(static_cast<const char*>(nul) - out));
                    s.sawNul = true;
                } else {
                    s.text.Extend(produced);
                }
            }
            if (result == Z_STREAM_END) {
                s.ended = true;
                return true;
            }
            // With input left and room for output, a round that neither consumes nor produces
            // would repeat forever, so it is treated as damage.
            if ((result != Z_OK && result != Z_BUF_ERROR) ||
                (produced == 0 && s.stream.avail_in == before)) {
                ThrowStreamError(); // damaged data, bad check value, preset dictionary
            }
        }
        input.remove_prefix(piece);
    }
    return false;
}

TextBuffer MapTextInflater::Finish() {
    if (!state_->ended && state_->fed) {
        ThrowStreamError(); // the file ends inside the stream
    }
    return std::move(state_->text);
}

TextBuffer InflateMapText(std::string_view compressed) {
    MapTextInflater inflater;
    inflater.Feed(compressed);
    return inflater.Finish();
}

struct DeflateSink::State {
    z_stream stream{};
};

DeflateSink::DeflateSink(ByteSink& output)
    : ByteSink(256 * 1024), state_(std::make_unique<State>()), output_(output) {
    // A window of 15 selects the zlib header and Adler-32 trailer rather than raw deflate or gzip.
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

void DeflateSink::Finish() {
    Flush();
    Deflate({}, Z_FINISH);
    output_.Flush();
}

void DeflateSink::Deflate(std::string_view bytes, int flush) {
    z_stream& stream = state_->stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    const std::size_t room = std::min<std::size_t>(64 * 1024, output_.Capacity());
    for (;;) {
        char* out = output_.Reserve(room);
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = static_cast<uInt>(room);
        const int result = deflate(&stream, flush);
        output_.Commit(out + (room - stream.avail_out));
        if (result == Z_STREAM_END) {
            return;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            throw MapFileError("Error");
        }
        // With Z_NO_FLUSH, spare output room after all input is consumed means deflate has nothing
        // more to emit now; Z_FINISH loops until Z_STREAM_END.
        if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out > 0) {
            return;
        }
    }
}

} // namespace orvelle
