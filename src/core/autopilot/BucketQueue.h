#pragma once

#include "core/autopilot/RadixQueue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A monotone priority queue of grid cells keyed by 64-bit times. While every key stays within
// Window of the last time taken, as zone costs do, it is a ring of one bucket per time found
// through a bitmap, so a cell is stored once and never moved; the first key beyond that turns
// the rest of the search over to a radix queue. Buckets are chains of links in one pool that is
// reused between searches, so pushing allocates only while the pool grows.
namespace orvelle {

class BucketQueue {
public:
    static constexpr uint64_t kWindow = 16384;

    void Clear();

    // `key` must be above the time last taken.
    void Push(uint64_t key, int32_t cell) {
        if (ring_ && key - now_ < kWindow) {
            const auto index = static_cast<size_t>(key & (kWindow - 1));
            bits_[index >> 6] |= uint64_t{1} << (index & 63);
            heads_[index] = NewLink(cell, heads_[index]);
        } else {
            PushFar(key, cell);
        }
    }

    // Sets `key` to the smallest key and returns the first link of the chain of every cell
    // queued with it, or -1 when the queue is empty. Cells pushed meanwhile have larger keys and
    // go elsewhere; the chain is recycled by the next call.
    int32_t PopMinimum(uint64_t& key);
    int32_t CellOf(int32_t link) const { return links_[static_cast<size_t>(link)].cell; }
    int32_t NextOf(int32_t link) const { return links_[static_cast<size_t>(link)].next; }

private:
    static constexpr size_t kWords = kWindow / 64;

    struct Link {
        int32_t cell;
        int32_t next;
    };

    int32_t NewLink(int32_t cell, int32_t next) {
        int32_t link = free_;
        if (link >= 0) {
            free_ = links_[static_cast<size_t>(link)].next;
            links_[static_cast<size_t>(link)] = {cell, next};
        } else {
            link = static_cast<int32_t>(links_.size());
            links_.push_back({cell, next});
        }
        return link;
    }
    void FreeChain(int32_t link);
    void PushFar(uint64_t key, int32_t cell);

    bool ring_ = true;
    uint64_t now_ = 0;
    std::vector<int32_t> heads_; // per bucket, -1 when empty
    std::vector<uint64_t> bits_; // a set bit per filled bucket
    std::vector<Link> links_;
    int32_t free_ = -1;
    int32_t taken_ = -1;
    RadixQueue radix_;
    std::vector<int32_t> radixTaken_;
};

} // namespace orvelle
