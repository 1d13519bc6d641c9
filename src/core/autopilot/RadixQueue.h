#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// A monotone priority queue of grid cells keyed by 64-bit times: no key pushed is below the last
// minimum taken, so items sit in buckets by the highest bit in which they differ from that
// minimum and each item moves down at most once per bit. The storage is reused between searches.
namespace orvelle {

class RadixQueue {
public:
    // Empties the queue; no key pushed afterwards may be below `floor`.
    void Clear(uint64_t floor = 0);
    bool Empty() const { return size_ == 0; }

    void Push(uint64_t key, int32_t cell) {
        buckets_[BucketOf(key)].push_back({key, cell});
        ++size_;
    }

    // Appends the cells holding the smallest key to `cells`, removes them and sets `key`;
    // false when the queue is empty.
    bool TakeMinimum(std::vector<int32_t>& cells, uint64_t& key);

private:
    struct Item {
        uint64_t key;
        int32_t cell;
    };

    size_t BucketOf(uint64_t key) const {
        return key == last_ ? 0 : static_cast<size_t>(std::bit_width(key ^ last_));
    }

    std::array<std::vector<Item>, 65> buckets_;
    uint64_t last_ = 0;
    size_t size_ = 0;
};

} // namespace orvelle
