#include "mapfile/ByteSink.h"

#include <algorithm>
#include <cstring>

namespace orvelle {

ByteSink::ByteSink(std::size_t capacity)
    : buffer_(new char[capacity]), pos_(buffer_.get()), limit_(buffer_.get() + capacity) {}

ByteSink::~ByteSink() = default;

void ByteSink::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        if (pos_ == limit_) {
            Flush();
        }
        const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(limit_ - pos_));
        std::memcpy(pos_, bytes.data(), n);
        pos_ += n;
        bytes.remove_prefix(n);
    }
}

void ByteSink::Flush() {
    if (pos_ != buffer_.get()) {
        const std::size_t size = static_cast<std::size_t>(pos_ - buffer_.get());
        pos_ = buffer_.get();
        Drain(std::string_view(buffer_.get(), size));
    }
}

} // namespace orvelle
