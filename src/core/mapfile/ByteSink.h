#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A buffered byte sink for writers that emit a document piece by piece. Writers reserve room and
// write straight into the buffer; a full buffer is handed on to Drain of the concrete sink (a
// string, a compressing stream). The sink owns its buffer, or writes into buffers the concrete
// sink owns and hands on whole.
namespace orvelle {

class ByteSink {
public:
    explicit ByteSink(std::size_t capacity = 256 * 1024);
    virtual ~ByteSink();
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    // Room for at least `size` bytes (size <= capacity); write into it, then Commit the end.
    char* Reserve(std::size_t size) {
        if (static_cast<std::size_t>(limit_ - pos_) < size) {
            Flush();
        }
        return pos_;
    }
    void Commit(char* end) { pos_ = end; }

    void Append(std::string_view bytes);
    void Append(char byte) { *Reserve(1) = byte, ++pos_; }

    std::size_t Capacity() const { return static_cast<std::size_t>(limit_ - begin_); }

    // Hands every buffered byte to Drain.
    void Flush();

protected:
    virtual void Drain(std::string_view bytes) = 0;

    // From now on writes go into this memory, owned by the concrete sink; Drain may switch to the
    // next buffer so.
    void WriteInto(char* buffer, std::size_t capacity) noexcept {
        begin_ = pos_ = buffer;
        limit_ = buffer + capacity;
    }

private:
    std::unique_ptr<char[]> buffer_;
    char* begin_;
    char* pos_;
    char* limit_;
};

} // namespace orvelle
