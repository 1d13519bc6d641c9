#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>

// A growable byte buffer for large decompressed texts. It grows with realloc, which moves big
// blocks by remapping pages instead of copying them, and never fills memory it does not use.
namespace orvelle {

class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(TextBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~TextBuffer() { std::free(data_); }

    char* Data() { return data_; }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    std::string_view View() const { return {data_, size_}; }

    // Unused room at the end, at least `room` bytes of it.
    char* Room(std::size_t room) {
        if (capacity_ - size_ < room) {
            Grow(size_ + room);
        }
        return data_ + size_;
    }
    void Extend(std::size_t count) { size_ += count; }
    void Truncate(std::size_t size) { size_ = size < size_ ? size : size_; }

private:
    void Grow(std::size_t needed) {
        std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
        while (capacity < needed) {
            capacity *= 2;
        }
        void* grown = std::realloc(data_, capacity);
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace orvelle
