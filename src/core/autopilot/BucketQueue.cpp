/*
 * Implements the queue's slower paths: resetting, recycling link chains, handing the ring over to
 * the radix queue on the first far key, and taking the smallest key from whichever is in use.
 */
#include "core/autopilot/BucketQueue.h"

#include <bit>

namespace orvelle {

void BucketQueue::Clear() {
    // Push indexes bits_ and heads_, so Clear must run before the first Push.
    heads_.assign(kWindow, -1);
    bits_.assign(kWords, 0);
    links_.clear();
    free_ = -1;
    taken_ = -1;
    ring_ = true;
    now_ = 0;
    radix_.Clear();
}

// Each link goes onto the front of the free list, where NewLink reuses it first.
void BucketQueue::FreeChain(int32_t link) {
    while (link >= 0) {
        const int32_t next = links_[static_cast<size_t>(link)].next;
        links_[static_cast<size_t>(link)].next = free_;
        free_ = link;
        link = next;
    }
}

void BucketQueue::PushFar(uint64_t key, int32_t cell) {
    if (ring_) {
        // Hand the ring over: bucket i holds the time that is i modulo Window above now_.
        ring_ = false;
        radix_.Clear(now_);
        const auto start = static_cast<size_t>(now_ & (kWindow - 1));
        for (size_t word = 0; word < kWords; ++word) {
            for (uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
                const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
                // With now_ 16380 (start 16380), bucket 2 holds time 16380 + ((2 - 16380) & 16383)
                // = 16386.
                const uint64_t time = now_ + ((index - start) & (kWindow - 1));
                for (int32_t link = heads_[index]; link >= 0; link = NextOf(link)) {
                    radix_.Push(time, CellOf(link));
                }
                FreeChain(heads_[index]);
                heads_[index] = -1;
            }
            bits_[word] = 0;
        }
    }
    // Once ring_ is false, every push goes to the radix queue until Clear.
    radix_.Push(key, cell);
}

int32_t BucketQueue::PopMinimum(uint64_t& key) {
    // The chain handed out by the last call is recycled only here, so a caller must finish reading
    // it before calling again.
    FreeChain(taken_);
    taken_ = -1;
    if (!ring_) {
        radixTaken_.clear();
        if (!radix_.TakeMinimum(radixTaken_, now_)) {
            return -1;
        }
        for (const int32_t cell : radixTaken_) {
            // The cells are copied into links so callers read both modes the same way; this
            // reverses their order.
            taken_ = NewLink(cell, taken_);
        }
        key = now_;
        return taken_;
    }
    // The nearest filled bucket after now_, going round the ring once.
    const auto start = static_cast<size_t>(now_ & (kWindow - 1));
    size_t word = start >> 6;
    uint64_t bits = bits_[word] & (~uint64_t{0} << (start & 63));
    for (size_t i = 0; bits == 0; ++i) {
        if (i == kWords) {
            return -1;
        }
        word = (word + 1) & (kWords - 1);
        bits = bits_[word];
    }
    const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
    bits_[word] &= ~(uint64_t{1} << (index & 63));
    // Advances by the distance round the ring: now_ 16380 and bucket 3 give now_ 16387.
    now_ += (index - start) & (kWindow - 1);
    key = now_;
    taken_ = heads_[index];
    heads_[index] = -1;
    return taken_;
}

} // namespace orvelle
