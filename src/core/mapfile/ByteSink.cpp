/*
 * Copies bytes into the sink's current buffer piece by piece and hands each full buffer to the
 * concrete sink's Drain.
 */
#include "core/mapfile/ByteSink.h"

#include <algorithm>
#include <cstring>

namespace orvelle {

ByteSink::ByteSink(std::size_t capacity)
    : buffer_(std::make_unique_for_overwrite<char[]>(capacity)), begin_(buffer_.get()),
      pos_(begin_), limit_(begin_ + capacity) {}

ByteSink::~ByteSink() = default;

void ByteSink::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        if (pos_ == limit_) {
            Flush();
        }
        // Copies as much as fits; 300 KB appended to an empty 256 KB buffer copies 256 KB,
        // flushes, then copies the remaining 44 KB.
        const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(limit_ - pos_));
        std::memcpy(pos_, bytes.data(), n);
        pos_ += n;
        bytes.remove_prefix(n);
    }
}

void ByteSink::Flush() {
    if (pos_ != begin_) {
        const std::string_view bytes(begin_, static_cast<std::size_t>(pos_ - begin_));
        // The sink is marked empty before Drain runs, so Drain may point it at another buffer
        // through WriteInto.
        pos_ = begin_;
        Drain(bytes);
    }
}

} // namespace orvelle
