/*
 * Passes chunks from one producer to one consumer through a fixed ring of count buffers, with
 * three running counters under one mutex: published, taken and released. A chunk's slot is its
 * sequence number modulo count, so the producer runs at most count chunks ahead of the consumer's
 * releases. released_ wakes a producer waiting for room, and published_ wakes a consumer waiting
 * for a chunk or an error.
 */
#include "core/mapfile/ChunkQueue.h"

namespace orvelle {

ChunkQueue::ChunkQueue(int count, std::size_t chunkBytes, std::size_t frontBytes,
                       std::size_t backBytes)
    : chunkBytes_(chunkBytes), frontBytes_(frontBytes),
      stride_((frontBytes + chunkBytes + backBytes + 63) / 64 * 64),
      count_(static_cast<uint64_t>(count)),
      memory_(std::make_unique_for_overwrite<char[]>(stride_ * static_cast<std::size_t>(count_))),
      sizes_(static_cast<std::size_t>(count_)) {}

char* ChunkQueue::Buffer(uint64_t sequence) const noexcept {
    // Skips the slot's front room, so the pointer is where the chunk's text starts.
    return memory_.get() + stride_ * static_cast<std::size_t>(sequence % count_) + frontBytes_;
}

char* ChunkQueue::Room() {
    std::unique_lock lock(mutex_);
    // Room is free while fewer than count published chunks are still unreleased.
    released_.wait(lock, [this] { return closed_ || publishedCount_ - releasedCount_ < count_; });
    return closed_ ? nullptr : Buffer(publishedCount_);
}

void ChunkQueue::Publish(std::size_t size) {
    {
        const std::lock_guard lock(mutex_);
        sizes_[static_cast<std::size_t>(publishedCount_ % count_)] = size;
        ++publishedCount_;
    }
    published_.notify_one();
}

void ChunkQueue::Fail(std::exception_ptr error) {
    {
        const std::lock_guard lock(mutex_);
        error_ = std::move(error);
    }
    published_.notify_one();
}

ChunkQueue::Chunk ChunkQueue::Take() {
    std::unique_lock lock(mutex_);
    published_.wait(lock, [this] { return takenCount_ < publishedCount_ || error_; });
    // Equal counts after the wait mean the wake came from the error alone, so every chunk
    // published before Fail is still taken first.
    if (takenCount_ == publishedCount_) {
        std::rethrow_exception(error_);
    }
    const uint64_t sequence = takenCount_++;
    return {Buffer(sequence), sizes_[static_cast<std::size_t>(sequence % count_)]};
}

void ChunkQueue::Release() {
    {
        const std::lock_guard lock(mutex_);
        ++releasedCount_;
    }
    released_.notify_one();
}

bool ChunkQueue::Ready() {
    const std::lock_guard lock(mutex_);
    return takenCount_ < publishedCount_ || error_;
}

void ChunkQueue::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    released_.notify_one();
}

} // namespace orvelle
