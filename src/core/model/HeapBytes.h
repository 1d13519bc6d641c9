#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a text or a vector holds on the heap, for the memory estimates of undo steps and of the
// zones and reports they keep.
namespace orvelle {

inline std::size_t HeapBytesOf(const std::string& text) noexcept {
    // Short texts live inside the string itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

template <typename T> std::size_t HeapBytesOf(const std::vector<T>& items) noexcept {
    return items.capacity() * sizeof(T);
}

} // namespace orvelle
