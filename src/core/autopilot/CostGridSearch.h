#pragma once

#include "core/autopilot/EntryCostGrid.h"
#include "core/autopilot/PathFind.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// The wave search's route over precomputed entry costs, found the fast way. With costs that do
// not depend on the direction of the step and are never 0, the first entry offered to a cell has
// its least time, and every rival of the same time comes from a cell reached at the same time as
// the first; so when the cells of each time are reached in the order of the wave's list, the
// first entry offered wins, as in the wave procedure. Grids it cannot take (a cell entered at no
// cost, or one dearer than its buckets reach) go to a WaveSearch. The grid handed in becomes the
// cells' state; the other buffers grow to the largest search and are reused, and nothing is
// allocated per cell.
namespace orvelle {

class CostGridSearch {
public:
    // Costs below this, none of them 0, take the fast way.
    static constexpr int32_t kFastCostLimit = 1 << 16;

    // The cheapest route from start to target; empty when the target cannot be reached or
    // either cell lies outside the grid. The grid's storage becomes the search's working state,
    // so a grid used once is best moved in.
    GridRoute FindPath(EntryCostGrid costs, GridPoint start, GridPoint target);

private:
    // A cell's state: its entry cost (0 or more) until an entry is offered to it, then kClosed
    // with the direction of that entry's step in the low bits. Blocked cells and the ring, with
    // their negative costs, count as closed from the start.
    static constexpr int32_t kClosed = std::numeric_limits<int32_t>::min();

    // An entry waiting in a bucket, for a cell whose state already holds the entry's step. Its
    // place in the wave's list is the range of labels [label, label + 2^bits): the ranges of
    // waiting entries never overlap and follow the order of the list, and the entries that
    // replace one share out its range. Labels stay below 2^63.
    struct Entry {
        uint64_t label;
        int32_t cell;
        uint8_t bits;
    };
    // Buckets are chains of blocks of entries, from one pool.
    static constexpr size_t kBlockEntries = 8;

    // Prepares the fast way over cells_; false when the costs do not allow it.
    bool Begin();
    GridRoute Spread(int32_t from, int32_t goal);
    // Reaches the cell of batch_[index] at `now`; true when that offers an entry to the goal.
    bool Settle(size_t index, uint64_t now, int32_t goal);
    void Append(uint64_t time, const Entry& entry);
    int32_t NewBlock();
    // Moves the bucket's entries to batch_, in the order of the list.
    void TakeBucket(size_t index);
    // Spreads the waiting entries and batch_ from `first` on evenly over the label space.
    void Relabel(size_t first);
    GridRoute Trace(int32_t from, int32_t goal) const;

    int32_t stride_ = 0;
    int32_t offsets_[8] = {};      // by direction code
    int32_t orderOffsets_[8] = {}; // in ExpandOrder
    std::vector<int32_t> cells_;
    // One bucket of waiting entries per time, round a ring longer than any entry cost. A bucket
    // whose entries were appended out of the list's order is marked unsorted.
    uint64_t ringMask_ = 0;
    std::vector<int32_t> heads_; // first and last block per bucket
    std::vector<int32_t> tails_;
    std::vector<uint64_t> filled_;   // a bit per bucket with entries
    std::vector<uint64_t> unsorted_; // a bit per bucket to sort before it is taken
    std::vector<Entry> blocks_;      // kBlockEntries per block
    std::vector<int32_t> blockNext_; // per block: the next of its bucket, or the next free one
    std::vector<uint8_t> blockSize_;
    int32_t freeBlock_ = -1;
    size_t waiting_ = 0;
    std::vector<Entry> batch_; // the entries of the time being reached
    std::vector<std::pair<uint64_t, Entry*>> relabel_;
    std::vector<std::pair<uint64_t, Entry*>> sortedLabels_;
    std::vector<size_t> groupEnds_;
    WaveSearch general_;
};

} // namespace orvelle
