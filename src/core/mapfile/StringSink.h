#pragma once

#include "core/mapfile/ByteSink.h"

#include <cstddef>
#include <string>
#include <string_view>

// A byte sink that collects everything written into a string.
namespace orvelle {

class StringSink final : public ByteSink {
public:
    explicit StringSink(std::size_t capacity = 64 * 1024) : ByteSink(capacity) {}
    // Flushes and gives the collected text.
    const std::string& Text() {
        Flush();
        return text_;
    }

protected:
    void Drain(std::string_view bytes) override { text_.append(bytes); }

private:
    std::string text_;
};

} // namespace orvelle
