#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

// The hand-over of text chunks from one thread to another in order: a ring of buffers allocated
// once, so that producing and consuming overlap and nothing is allocated per chunk. Each buffer
// has free room in front of its chunk (where a reader puts text carried over from the chunk
// before) and behind it (for a scanner's padding). The producer can fail, and its error reaches
// the consumer in place of the next chunk; the consumer can close the queue, and the producer
// then gets no more room.
namespace orvelle {

class ChunkQueue {
public:
    struct Chunk {
        char* data;       // front room before it, back room after its capacity
        std::size_t size; // 0 marks the end of the text
    };

    ChunkQueue(int count, std::size_t chunkBytes, std::size_t frontBytes, std::size_t backBytes);
    ChunkQueue(const ChunkQueue&) = delete;
    ChunkQueue& operator=(const ChunkQueue&) = delete;

    std::size_t ChunkBytes() const noexcept { return chunkBytes_; }
    std::size_t FrontBytes() const noexcept { return frontBytes_; }

    // The producer's side. Room waits for a free buffer and gives the place for up to ChunkBytes
    // bytes of it; none once the consumer has closed the queue.
    char* Room();
    // Hands the buffer of the last Room on with size bytes in it; size 0 ends the text.
    void Publish(std::size_t size);
    // Hands the error on after the chunks published so far.
    void Fail(std::exception_ptr error);

    // The consumer's side. Take waits for the next chunk and raises the producer's error in its
    // place. Release gives back the oldest chunk taken.
    Chunk Take();
    void Release();
    // Whether Take would not wait.
    bool Ready();
    // The consumer stops taking: the producer gets no more room.
    void Close();

private:
    char* Buffer(uint64_t sequence) const noexcept;

    const std::size_t chunkBytes_;
    const std::size_t frontBytes_;
    const std::size_t stride_;
    const uint64_t count_;
    std::unique_ptr<char[]> memory_;
    std::vector<std::size_t> sizes_;
    std::mutex mutex_;
    std::condition_variable published_;
    std::condition_variable released_;
    uint64_t publishedCount_ = 0; // chunks published; the producer fills the next
    uint64_t takenCount_ = 0;
    uint64_t releasedCount_ = 0;
    std::exception_ptr error_; // raised once the chunks before it are taken
    bool closed_ = false;
};

} // namespace orvelle
