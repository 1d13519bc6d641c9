/*
 * Empties the queue and removes its smallest keys, moving items down buckets relative to each new
 * minimum.
 */
#include "core/autopilot/RadixQueue.h"

#include <algorithm>

namespace orvelle {

void RadixQueue::Clear(uint64_t floor) {
    for (auto& bucket : buckets_) {
        bucket.clear();
    }
    last_ = floor;
    size_ = 0;
}

bool RadixQueue::TakeMinimum(std::vector<int32_t>& cells, uint64_t& key) {
    if (size_ == 0) {
        return false;
    }
    // Bucket 0 holds keys equal to last_. When it is empty, the lowest non-empty bucket holds the
    // new minimum.
    if (buckets_[0].empty()) {
        size_t first = 1;
        // This ends because size_ is not zero.
        while (buckets_[first].empty()) {
            ++first;
        }
        auto& bucket = buckets_[first];
        last_ = std::min_element(bucket.begin(), bucket.end(), [](const Item& a, const Item& b) {
                    return a.key < b.key;
                })->key;
        // Every item lands in a lower bucket: it shares more high bits with the new minimum.
        for (const Item& item : bucket) {
            // With a new minimum of 4, a key of 4 goes to bucket 0 and a key of 6 to bucket
            // bit_width(2) = 2.
            buckets_[BucketOf(item.key)].push_back(item);
        }
        bucket.clear();
    }
    for (const Item& item : buckets_[0]) {
        cells.push_back(item.cell);
    }
    size_ -= buckets_[0].size();
    buckets_[0].clear();
    key = last_;
    return true;
}

} // namespace orvelle
