/*
 * Add appends an item, growing storage by kGrowBy slots when full and tracking the lowest cost;
 * First, Next and Current walk a cursor over the items added since Reset.
 */
#include "support/Wave.h"

#include <stdexcept>

namespace orvelle {

void Wave::Reset() {
    position_ = 0;
    count_ = 0;
    minCost_ = kNoCost;
}

void Wave::Add(int32_t x, int32_t y, int32_t cost, int32_t dir) {
    if (count_ == Capacity()) {
        items_.resize(items_.size() + kGrowBy);
    }
    items_[static_cast<size_t>(count_++)] = {x, y, cost, dir};
    if (cost < minCost_) {
        minCost_ = cost;
    }
}

bool Wave::First() {
    position_ = 0;
    return count_ > 0;
}

bool Wave::Next() {
    ++position_;
    return position_ < count_;
}

WaveItem Wave::Current() const {
    // Throws on an empty list or after Next has passed the last item.
    if (position_ < 0 || position_ >= count_) {
        throw std::out_of_range("wave cursor outside the list");
    }
    return items_[static_cast<size_t>(position_)];
}

} // namespace orvelle
