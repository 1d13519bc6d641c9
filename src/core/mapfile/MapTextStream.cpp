#include "mapfile/MapTextStream.h"

#include "mapfile/MapFileError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace orvelle {
namespace {

[[noreturn]] void ThrowStreamError() {
    throw MapFileError("Error");
}

constexpr std::size_t kInflateChunk = 256 * 1024;
constexpr std::size_t kReadBlock = 128 * 1024;
constexpr uInt kMaxZlibChunk = 1u << 30;

} // namespace

struct MapTextStream::State {
    z_stream stream{};
    int fd = -1;
    std::filesystem::path fileName;
    std::string_view memory;
    std::unique_ptr<char[]> block;
    bool inputEnded = false;
    bool fed = false;
    bool streamEnded = false;
    bool textEnded = false;

    // Puts the next piece of input in front of zlib; false at the end of the input.
    bool Refill() {
        if (inputEnded) {
            return false;
        }
        if (fd < 0) {
            const auto size =
                static_cast<uInt>(std::min<std::size_t>(memory.size(), kMaxZlibChunk));
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(memory.data()));
            stream.avail_in = size;
            memory.remove_prefix(size);
            inputEnded = memory.empty();
            fed = fed || size > 0;
            return size > 0;
        }
        for (;;) {
            const ssize_t count = read(fd, block.get(), kReadBlock);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                throw MapFileError("Cannot read file \"" + fileName.string() + "\". " +
                                   std::strerror(errno));
            }
            stream.next_in = reinterpret_cast<Bytef*>(block.get());
            stream.avail_in = static_cast<uInt>(count);
            inputEnded = count == 0;
            fed = fed || count > 0;
            return count > 0;
        }
    }

    // Inflates into out; the bytes produced. Sets streamEnded at the end of the stream.
    std::size_t Inflate(char* out, std::size_t room) {
        for (;;) {
            if (stream.avail_in == 0 && !Refill()) {
                if (!fed) {
                    streamEnded = true; // an empty input is an empty text
                    return 0;
                }
                ThrowStreamError(); // the input ends inside the stream
            }
            const uInt before = stream.avail_in;
            const auto size = static_cast<uInt>(std::min<std::size_t>(room, kMaxZlibChunk));
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = size;
            const int result = inflate(&stream, Z_NO_FLUSH);
            const std::size_t produced = size - stream.avail_out;
            if (result == Z_STREAM_END) {
                streamEnded = true;
                return produced;
            }
            if ((result != Z_OK && result != Z_BUF_ERROR) ||
                (produced == 0 && stream.avail_in == before && before > 0)) {
                ThrowStreamError(); // damaged data, bad check value, preset dictionary
            }
            if (produced > 0) {
                return produced;
            }
        }
    }
};

MapTextStream::MapTextStream(std::string_view compressed) : state_(std::make_unique<State>()) {
    state_->memory = compressed;
    if (inflateInit(&state_->stream) != Z_OK) {
        throw std::bad_alloc();
    }
}

MapTextStream::MapTextStream(int fd, std::filesystem::path fileName)
    : state_(std::make_unique<State>()) {
    state_->fd = fd;
    state_->fileName = std::move(fileName);
    state_->block = std::make_unique<char[]>(kReadBlock);
    if (inflateInit(&state_->stream) != Z_OK) {
        throw std::bad_alloc();
    }
}

MapTextStream::~MapTextStream() {
    inflateEnd(&state_->stream);
}

std::size_t MapTextStream::Read(char* out, std::size_t room) {
    State& s = *state_;
    if (s.textEnded || room == 0) {
        return 0;
    }
    const std::size_t produced = s.streamEnded ? 0 : s.Inflate(out, room);
    if (const void* nul = std::memchr(out, 0, produced)) {
        s.textEnded = true;
        return static_cast<std::size_t>(static_cast<const char*>(nul) - out);
    }
    s.textEnded = produced == 0;
    return produced;
}

void MapTextStream::Finish() {
    State& s = *state_;
    char scratch[16 * 1024];
    while (!s.streamEnded) {
        s.Inflate(scratch, sizeof scratch);
    }
    s.textEnded = true;
}

TextBuffer MapTextStream::ReadAll() {
    TextBuffer text;
    for (;;) {
        char* room = text.Room(std::max<std::size_t>(kInflateChunk, text.Size() / 2));
        const std::size_t produced = Read(room, text.Capacity() - text.Size());
        if (produced == 0) {
            break;
        }
        text.Extend(produced);
    }
    Finish();
    return text;
}

TextBuffer InflateMapText(std::string_view compressed) {
    return MapTextStream(compressed).ReadAll();
}

} // namespace orvelle
