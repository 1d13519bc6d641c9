#pragma once

#include <cstdint>
#include <vector>

// A list of pending wave entries with a cursor, as the pass-by-pass wave procedure keeps them.
// The fast search does not use it; it is the building block of that procedure.
namespace orvelle {

struct WaveItem {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cost = 0; // cost still to be spent before the entry is reached
    int32_t dir = 0;  // direction code of the step into the cell

    bool operator==(const WaveItem&) const = default;
};

class Wave {
public:
    static constexpr int32_t kNoCost = 2147483647;
    static constexpr int32_t kGrowBy = 30;

    Wave() { Reset(); }

    // Empties the list and forgets MinCost; the storage stays.
    void Reset();
    void Add(int32_t x, int32_t y, int32_t cost, int32_t dir);
    // Moves the cursor to the first item; false when the list is empty.
    bool First();
    // Moves the cursor on; false once it has passed the last item.
    bool Next();
    WaveItem Current() const;

    int32_t Position() const { return position_; }
    int32_t Count() const { return count_; }
    // The smallest Cost added since the last Reset; NoCost when nothing was added.
    int32_t MinCost() const { return minCost_; }
    int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }

private:
    std::vector<WaveItem> items_;
    int32_t position_ = 0;
    int32_t count_ = 0;
    int32_t minCost_ = kNoCost;
};

} // namespace orvelle
