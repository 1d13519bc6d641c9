#pragma once

#include "core/mapfile/ChunkQueue.h"
#include "core/mapfile/MapTextStream.h"
#include "core/mapfile/TextBuffer.h"
#include "core/mapfile/TextPipeShape.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>

// A MapTextStream on a thread of its own: the text is inflated in chunks while the caller scans
// the chunks inflated before, and handed out in windows up to its first NUL byte. The caller's
// thread, which is the quicker one, also looks for the NUL and sums the text for the stream's
// check. The text is the same byte for byte. The stream is borrowed and is read by that thread
// until this object goes.
namespace orvelle {

class ThreadedInflateSource {
public:
    struct Window {
        std::string_view text; // the padding bytes follow it, all NUL
        bool last;             // the text ends with this window
        std::size_t offset;    // where the window starts in the whole text
    };

    // No window holds more than maxWindow bytes; padding bytes follow each.
    ThreadedInflateSource(MapTextStream& stream, const TextPipeShape& shape, std::size_t maxWindow,
                          std::size_t padding);
    // Stops the inflating thread.
    ~ThreadedInflateSource();
    ThreadedInflateSource(const ThreadedInflateSource&) = delete;
    ThreadedInflateSource& operator=(const ThreadedInflateSource&) = delete;

    // The next window: the last `unread` bytes of the window before (fewer than maxWindow), then
    // as much new text as fits. Raises the error that stopped the inflating, once the text
    // inflated before it has been handed out.
    Window Next(std::size_t unread);

    // Inflates the rest of the stream without handing it out, so that a damaged stream counts
    // before anything found in its text; raises its error.
    void Finish();

private:
    // The next chunk, summed; checks the sum at the end of the stream.
    ChunkQueue::Chunk Take();

    MapTextStream& stream_;
    ChunkQueue queue_;
    const std::size_t maxWindow_;
    const std::size_t padding_;
    TextBuffer longWindow_; // windows whose unread text does not fit in front of their chunk
    ChunkQueue::Chunk chunk_{nullptr, 0};
    std::size_t used_ = 0;        // bytes of the chunk already in windows
    int held_ = 0;                // chunks taken and not released, the current one last
    bool textEnded_ = false;      // the current chunk is the last of the text
    bool streamEnded_ = false;    // the chunk that ends the stream has been taken
    uint32_t sum_ = 1;            // Adler-32 of the chunks taken
    Window window_{{}, false, 0}; // the window handed out last
    bool windowInLong_ = false;
    std::thread thread_; // none when inflating on the caller's thread
};

} // namespace orvelle
