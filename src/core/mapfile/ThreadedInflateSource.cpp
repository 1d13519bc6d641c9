#include "core/mapfile/ThreadedInflateSource.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <zlib.h>

namespace orvelle {
namespace {

// Fills the next chunk of the queue as full as the stream allows. Once the text has ended the
// stream is checked whole and an empty chunk ends the text. An error goes into the queue after
// the text inflated before it. False when nothing more is to come: the text has ended, the
// stream failed or the reader has closed the queue.
bool InflateChunk(MapTextStream& stream, ChunkQueue& queue) {
    char* room = queue.Room();
    if (room == nullptr) {
        return false;
    }
    std::size_t filled = 0;
    try {
        while (filled < queue.ChunkBytes()) {
            const std::size_t produced = stream.Read(room + filled, queue.ChunkBytes() - filled);
            if (produced == 0) {
                break;
            }
            filled += produced;
        }
        if (filled == 0) {
            stream.Finish();
        }
    } catch (...) {
        if (filled > 0) {
            queue.Publish(filled);
        }
        queue.Fail(std::current_exception());
        return false;
    }
    queue.Publish(filled);
    return filled > 0;
}

} // namespace

ThreadedInflateSource::ThreadedInflateSource(MapTextStream& stream, const TextPipeShape& shape,
                                             std::size_t maxWindow, std::size_t padding)
    : stream_(stream), queue_(std::max(shape.chunks, 3), std::max<std::size_t>(shape.chunkBytes, 1),
                              shape.carryBytes, padding),
      maxWindow_(maxWindow), padding_(padding) {
    stream_.LeaveChecksToCaller();
    if (shape.ownThread) {
        try {
            thread_ = std::thread([this] {
                try {
                    while (InflateChunk(stream_, queue_)) {
                    }
                } catch (...) {
                    queue_.Fail(std::current_exception());
                }
            });
        } catch (const std::system_error&) {
            // Inflated on the caller's thread then, in Take.
        }
    }
}

ThreadedInflateSource::~ThreadedInflateSource() {
    if (thread_.joinable()) {
        queue_.Close();
        thread_.join();
    }
}

ChunkQueue::Chunk ThreadedInflateSource::Take() {
    if (!thread_.joinable() && !queue_.Ready()) {
        InflateChunk(stream_, queue_);
    }
    const ChunkQueue::Chunk chunk = queue_.Take();
    sum_ = static_cast<uint32_t>(
        adler32(sum_, reinterpret_cast<const Bytef*>(chunk.data), static_cast<uInt>(chunk.size)));
    if (chunk.size == 0) {
        streamEnded_ = true;
        stream_.Verify(sum_);
    }
    return chunk;
}

// The unread text goes in front of the current chunk, where its buffer has room for it, and else,
// with as much of the chunk as the window may hold, into a buffer of its own. A part longer than
// the window never ends inside one: the caller refuses it once it fills a window.
ThreadedInflateSource::Window ThreadedInflateSource::Next(std::size_t unread) {
    const char* carried = window_.text.data() + window_.text.size() - unread;
    const bool carriedInLong = windowInLong_;
    const std::size_t offset = window_.offset + window_.text.size() - unread;
    if (held_ == 0 || used_ == chunk_.size) {
        chunk_ = Take();
        ++held_;
        used_ = 0;
        textEnded_ = chunk_.size == 0;
        if (const void* nul = std::memchr(chunk_.data, 0, chunk_.size)) {
            chunk_.size = static_cast<std::size_t>(static_cast<const char*>(nul) - chunk_.data);
            textEnded_ = true;
        }
    }
    const std::size_t taken = std::min(chunk_.size - used_, maxWindow_ - unread);
    const bool inLong = used_ > 0 || taken < chunk_.size || unread > queue_.FrontBytes();
    char* window;
    if (!inLong) {
        window = chunk_.data - unread;
        if (unread > 0) {
            std::memcpy(window, carried, unread);
        }
    } else {
        if (carriedInLong) {
            std::memmove(longWindow_.Data(), carried, unread);
            longWindow_.Truncate(unread);
        } else {
            longWindow_.Truncate(0);
            if (unread > 0) {
                std::memcpy(longWindow_.Room(unread), carried, unread);
                longWindow_.Extend(unread);
            }
        }
        char* room = longWindow_.Room(taken + padding_);
        if (taken > 0) {
            std::memcpy(room, chunk_.data + used_, taken);
        }
        longWindow_.Extend(taken);
        window = longWindow_.Data();
    }
    used_ += taken;
    // The unread text is copied: only the current chunk may still be needed, and not even that
    // once all of it went into the long window.
    for (const int needed = inLong && used_ == chunk_.size ? 0 : 1; held_ > needed; --held_) {
        queue_.Release();
    }
    const std::size_t size = unread + taken;
    std::memset(window + size, 0, padding_);
    window_ = {std::string_view(window, size), textEnded_ && used_ == chunk_.size, offset};
    windowInLong_ = inLong;
    return window_;
}

void ThreadedInflateSource::Finish() {
    for (; held_ > 0; --held_) {
        queue_.Release();
    }
    while (!streamEnded_) {
        Take();
        queue_.Release();
    }
}

} // namespace orvelle
