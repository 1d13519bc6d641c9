#include "core/mapfile/ThreadedDeflateSink.h"

#include <algorithm>
#include <system_error>

namespace orvelle {

namespace {

// Handed to the compressing thread in place of a chunk when the writer gives up.
struct Abandoned {};

} // namespace

ThreadedDeflateSink::ThreadedDeflateSink(ByteSink& output, const TextPipeShape& shape)
    : ByteSink(0),
      queue_(std::max(shape.chunks, 2), std::max(shape.chunkBytes, kMinChunkBytes), 0, 0),
      deflate_(output) {
    if (shape.ownThread) {
        try {
            thread_ = std::thread([this] { CompressChunks(); });
        } catch (const std::system_error&) {
            // Compressed on the writer's thread then.
        }
    }
    // Without the thread the first buffer is the only one, compressed whenever full.
    WriteInto(queue_.Room(), queue_.ChunkBytes());
}

ThreadedDeflateSink::~ThreadedDeflateSink() {
    if (thread_.joinable()) {
        queue_.Fail(std::make_exception_ptr(Abandoned{}));
        thread_.join();
    }
}

void ThreadedDeflateSink::CompressChunks() noexcept {
    try {
        for (;;) {
            const ChunkQueue::Chunk chunk = queue_.Take();
            if (chunk.size == 0) {
                deflate_.Finish();
                queue_.Release();
                return;
            }
            deflate_.Compress(std::string_view(chunk.data, chunk.size));
            queue_.Release();
        }
    } catch (...) {
        error_ = std::current_exception();
        queue_.Close();
    }
}

void ThreadedDeflateSink::Drain(std::string_view bytes) {
    if (!thread_.joinable()) {
        deflate_.Compress(bytes);
        return;
    }
    queue_.Publish(bytes.size());
    char* room = queue_.Room();
    if (room == nullptr) { // the compressing thread failed and closed the queue
        thread_.join();
        std::rethrow_exception(error_);
    }
    WriteInto(room, queue_.ChunkBytes());
}

void ThreadedDeflateSink::Finish() {
    Flush();
    if (!thread_.joinable()) {
        deflate_.Finish();
        return;
    }
    queue_.Publish(0);
    JoinAndRethrow();
}

void ThreadedDeflateSink::JoinAndRethrow() {
    thread_.join();
    if (error_) {
        std::rethrow_exception(error_);
    }
}

} // namespace orvelle
