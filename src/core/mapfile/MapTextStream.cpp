#include "core/mapfile/MapTextStream.h"

#include "core/mapfile/MapFileError.h"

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

// The two bytes in front of the deflate data and the Adler-32 behind it are read here and the
// deflate data inflated raw, so that the check of the text can be left to a caller that reads
// every byte of it anyway, on another thread.
struct MapTextStream::State {
    z_stream stream{};
    int fd = -1;
    std::filesystem::path fileName;
    std::string_view memory;
    std::unique_ptr<char[]> block;
    bool inputEnded = false;
    bool headerRead = false;
    bool streamEnded = false; // the check value has been read, or the input was empty
    bool textEnded = false;
    bool callerChecks = false;
    uint32_t sum = 1;   // Adler-32 of the text inflated so far, unless the caller sums it
    uint32_t check = 1; // the stream's, from its last four bytes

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
            return count > 0;
        }
    }

    // The next byte of input; false at the end of the input.
    bool NextByte(unsigned char& byte) {
        if (stream.avail_in == 0 && !Refill()) {
            return false;
        }
        byte = *stream.next_in++;
        --stream.avail_in;
        return true;
    }

    // The header as zlib itself takes it: method deflate, a window of at most 32 KiB, no preset
    // dictionary, and the two bytes a multiple of 31. An empty input is an empty text.
    void ReadHeader() {
        unsigned char method = 0;
        unsigned char flags = 0;
        if (!NextByte(method)) {
            streamEnded = true;
            return;
        }
        if (!NextByte(flags) || (method & 0x0F) != Z_DEFLATED || (method >> 4) > 7 ||
            (flags & 0x20) != 0 || (method * 256 + flags) % 31 != 0) {
            ThrowStreamError();
        }
        headerRead = true;
    }

    // The Adler-32 behind the deflate data, most significant byte first.
    void ReadCheck() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char byte = 0;
            if (!NextByte(byte)) {
                ThrowStreamError(); // the input ends inside the stream
            }
            value = value << 8 | byte;
        }
        check = value;
        streamEnded = true;
        if (!callerChecks && sum != check) {
            ThrowStreamError();
        }
    }

    // Inflates into out; the bytes produced. Sets streamEnded at the end of the stream.
    std::size_t Inflate(char* out, std::size_t room) {
        if (!headerRead) {
            ReadHeader();
            if (streamEnded) {
                return 0;
            }
        }
        for (;;) {
            if (stream.avail_in == 0 && !Refill()) {
                ThrowStreamError(); // the input ends inside the stream
            }
            const uInt before = stream.avail_in;
            const auto size = static_cast<uInt>(std::min<std::size_t>(room, kMaxZlibChunk));
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = size;
            const int result = inflate(&stream, Z_NO_FLUSH);
            const std::size_t produced = size - stream.avail_out;
            if (!callerChecks && produced > 0) {
                sum = static_cast<uint32_t>(
                    adler32(sum, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(produced)));
            }
            if (result == Z_STREAM_END) {
                ReadCheck();
                return produced;
            }
            if ((result != Z_OK && result != Z_BUF_ERROR) ||
                (produced == 0 && stream.avail_in == before && before > 0)) {
                ThrowStreamError(); // damaged data
            }
            if (produced > 0) {
                return produced;
            }
        }
    }
};

MapTextStream::MapTextStream(std::string_view compressed) : state_(std::make_unique<State>()) {
    state_->memory = compressed;
    if (inflateInit2(&state_->stream, -MAX_WBITS) != Z_OK) {
        throw std::bad_alloc();
    }
}

MapTextStream::MapTextStream(int fd, std::filesystem::path fileName)
    : state_(std::make_unique<State>()) {
    state_->fd = fd;
    state_->fileName = std::move(fileName);
    state_->block = std::make_unique<char[]>(kReadBlock);
    if (inflateInit2(&state_->stream, -MAX_WBITS) != Z_OK) {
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
    if (!s.callerChecks) {
        if (const void* nul = std::memchr(out, 0, produced)) {
            s.textEnded = true;
            return static_cast<std::size_t>(static_cast<const char*>(nul) - out);
        }
    }
    s.textEnded = produced == 0;
    return produced;
}

void MapTextStream::LeaveChecksToCaller() {
    state_->callerChecks = true;
}

void MapTextStream::Verify(uint32_t sum) const {
    if (sum != state_->check) {
        ThrowStreamError();
    }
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
