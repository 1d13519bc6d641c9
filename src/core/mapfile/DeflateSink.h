#pragma once

#include "core/mapfile/ByteSink.h"

#include <memory>
#include <string_view>

// Writing the zlib layer of map files: one zlib stream deflated from what is written.
namespace orvelle {

// Compresses what is written into it (zlib level 1, window 15, memory level 8, default
// strategy) and writes the stream into another sink, which it borrows.
class DeflateSink final : public ByteSink {
public:
    explicit DeflateSink(ByteSink& output);
    ~DeflateSink() override;

    // Compresses the bytes where they are, after what is buffered.
    void Compress(std::string_view bytes);
    // Compresses what is buffered, ends the stream and flushes the output sink.
    void Finish();

protected:
    void Drain(std::string_view bytes) override;

private:
    void Deflate(std::string_view bytes, int flush);

    struct State;
    std::unique_ptr<State> state_;
    ByteSink& output_;
};

} // namespace orvelle
