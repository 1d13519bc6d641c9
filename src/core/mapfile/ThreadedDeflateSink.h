#pragma once

#include "core/mapfile/ChunkQueue.h"
#include "core/mapfile/DeflateSink.h"
#include "core/mapfile/TextPipeShape.h"

#include <exception>
#include <thread>

// A DeflateSink on a thread of its own: what is written into it goes in chunks to a thread that
// compresses them into the output sink, so that writing the text and compressing it overlap. The
// stream is the same byte for byte. The output sink is borrowed and is written by that thread
// until Finish returns.
namespace orvelle {

class ThreadedDeflateSink final : public ByteSink {
public:
    // The shape's chunks are at least kMinChunkBytes, the room a writer may reserve at once.
    static constexpr std::size_t kMinChunkBytes = 4096;

    ThreadedDeflateSink(ByteSink& output, const TextPipeShape& shape);
    // Stops the compressing thread; the stream stays unfinished.
    ~ThreadedDeflateSink() override;

    // Compresses what is left, ends the stream and flushes the output sink; raises the error that
    // stopped the compressing, if any.
    void Finish();

protected:
    void Drain(std::string_view bytes) override;

private:
    void CompressChunks() noexcept;
    // Waits for the compressing thread and raises its error.
    void JoinAndRethrow();

    ChunkQueue queue_;
    DeflateSink deflate_;
    std::exception_ptr error_; // what stopped the compressing thread
    std::thread thread_;       // none when compressing on the writer's thread
};

} // namespace orvelle
