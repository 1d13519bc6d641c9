#include "autopilot/CostGridSearch.h"

#include <algorithm>
#include <bit>
#include <span>

namespace orvelle {

GridRoute CostGridSearch::FindPath(const EntryCostGrid& costs, GridPoint start, GridPoint target) {
    if (!costs.Contains(start) || !costs.Contains(target)) {
        return {};
    }
    if (start == target) {
        return {start};
    }
    if (costs.At(target) < 0) {
        return {};
    }
    if (!Begin(costs)) {
        const auto cost = [&costs](int32_t gx, int32_t gy, int32_t /*dir*/) {
            return costs.At({gx, gy});
        };
        return general_.FindPath(RouteGrid(costs.MaxX(), costs.MaxY(), cost), start, target);
    }
    return Spread(static_cast<int32_t>(costs.Index(start)),
                  static_cast<int32_t>(costs.Index(target)));
}

bool CostGridSearch::Begin(const EntryCostGrid& costs) {
    const std::span<const int32_t> padded = costs.Padded();
    cells_.resize(padded.size());
    int32_t highest = 0;
    bool zero = false;
    for (size_t i = 0; i < padded.size(); ++i) {
        const int32_t cost = padded[i];
        cells_[i] = cost < 0 ? kClosed : cost;
        highest = std::max(highest, cost);
        zero = zero || cost == 0;
    }
    if (zero || highest >= kFastCostLimit) {
        return false;
    }
    stride_ = costs.Stride();
    for (size_t dir = 0; dir < 8; ++dir) {
        offsets_[dir] = DirDX[dir] * stride_ + DirDY[dir];
    }
    for (size_t i = 0; i < 8; ++i) {
        orderOffsets_[i] = offsets_[static_cast<size_t>(ExpandOrder[i])];
    }
    // Every waiting time lies within the highest cost of the last one taken, so a ring longer
    // than that holds each time in a bucket of its own.
    const size_t ring = std::max<size_t>(64, std::bit_ceil(static_cast<size_t>(highest) + 1));
    ringMask_ = ring - 1;
    heads_.resize(ring);
    tails_.resize(ring);
    filled_.assign(ring / 64, 0);
    unsorted_.assign(ring / 64, 0);
    blocks_.clear();
    blockNext_.clear();
    blockSize_.clear();
    freeBlock_ = -1;
    waiting_ = 0;
    return true;
}

GridRoute CostGridSearch::Spread(int32_t from, int32_t goal) {
    cells_[static_cast<size_t>(from)] = kClosed;
    batch_.assign(1, Entry{0, from, 63});
    if (Settle(0, 0, goal)) {
        return Trace(from, goal);
    }
    uint64_t now = 0;
    const size_t words = filled_.size();
    while (waiting_ > 0) {
        // The nearest filled bucket after now, going round the ring.
        const auto start = static_cast<size_t>(now & ringMask_);
        size_t word = start >> 6;
        uint64_t bits = filled_[word] & (~uint64_t{0} << (start & 63));
        while (bits == 0) {
            word = (word + 1) & (words - 1);
            bits = filled_[word];
        }
        const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
        now += (index - start) & ringMask_;
        // Reaching a cell only adds entries of later times, so the bucket is taken whole.
        TakeBucket(index);
        for (size_t i = 0; i < batch_.size(); ++i) {
            if (Settle(i, now, goal)) {
                return Trace(from, goal);
            }
        }
    }
    return {};
}

bool CostGridSearch::Settle(size_t index, uint64_t now, int32_t goal) {
    const int32_t cell = batch_[index].cell;
    int32_t* const cells = cells_.data();
    // All eight loads first, so that their cache misses overlap.
    int32_t around[8];
    ForEachNeighbour([&](auto i) { around[i] = cells[cell + orderOffsets_[i]]; });
    int32_t children[8];
    int32_t costs[8];
    int32_t count = 0;
    ForEachNeighbour([&](auto i) {
        constexpr int32_t dir = ExpandOrder[decltype(i)::value];
        if (around[i] >= 0) {
            const int32_t next = cell + orderOffsets_[i];
            cells[next] = kClosed | dir;
            children[count] = next;
            costs[count] = around[i];
            ++count;
        }
    });
    if (count == 0) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (children[i] == goal) {
            return true;
        }
    }
    // The children share out the entry's range in equal powers of two, in ExpandOrder.
    static constexpr uint8_t halvings[9] = {0, 0, 1, 2, 2, 3, 3, 3, 3};
    if (batch_[index].bits < halvings[count]) {
        Relabel(index);
    }
    const Entry parent = batch_[index];
    const auto bits = static_cast<uint8_t>(parent.bits - halvings[count]);
    for (int32_t i = 0; i < count; ++i) {
        Append(now + static_cast<uint64_t>(costs[i]),
               Entry{parent.label + (static_cast<uint64_t>(i) << bits), children[i], bits});
    }
    waiting_ += static_cast<size_t>(count);
    return false;
}

void CostGridSearch::Append(uint64_t time, const Entry& entry) {
    const auto index = static_cast<size_t>(time & ringMask_);
    const uint64_t bit = uint64_t{1} << (index & 63);
    if ((filled_[index >> 6] & bit) == 0) {
        filled_[index >> 6] |= bit;
        const int32_t block = NewBlock();
        heads_[index] = block;
        tails_[index] = block;
        blocks_[static_cast<size_t>(block) * kBlockEntries] = entry;
        blockSize_[static_cast<size_t>(block)] = 1;
        return;
    }
    auto block = static_cast<size_t>(tails_[index]);
    size_t size = blockSize_[block];
    if (blocks_[block * kBlockEntries + size - 1].label > entry.label) {
        unsorted_[index >> 6] |= bit;
    }
    if (size == kBlockEntries) {
        const int32_t next = NewBlock();
        blockNext_[block] = next;
        tails_[index] = next;
        block = static_cast<size_t>(next);
        size = 0;
    }
    blocks_[block * kBlockEntries + size] = entry;
    blockSize_[block] = static_cast<uint8_t>(size + 1);
}

int32_t CostGridSearch::NewBlock() {
    int32_t block = freeBlock_;
    if (block >= 0) {
        freeBlock_ = blockNext_[static_cast<size_t>(block)];
    } else {
        block = static_cast<int32_t>(blockNext_.size());
        blockNext_.emplace_back();
        blockSize_.emplace_back();
        blocks_.resize(blocks_.size() + kBlockEntries);
    }
    blockNext_[static_cast<size_t>(block)] = -1;
    return block;
}

void CostGridSearch::TakeBucket(size_t index) {
    const uint64_t bit = uint64_t{1} << (index & 63);
    filled_[index >> 6] &= ~bit;
    batch_.clear();
    for (int32_t block = heads_[index]; block >= 0;) {
        const Entry* entries = blocks_.data() + static_cast<size_t>(block) * kBlockEntries;
        batch_.insert(batch_.end(), entries, entries + blockSize_[static_cast<size_t>(block)]);
        const int32_t next = blockNext_[static_cast<size_t>(block)];
        blockNext_[static_cast<size_t>(block)] = freeBlock_;
        freeBlock_ = block;
        block = next;
    }
    waiting_ -= batch_.size();
    if ((unsorted_[index >> 6] & bit) != 0) {
        unsorted_[index >> 6] &= ~bit;
        std::sort(batch_.begin(), batch_.end(),
                  [](const Entry& a, const Entry& b) { return a.label < b.label; });
    }
}

void CostGridSearch::Relabel(size_t first) {
    relabel_.clear();
    for (size_t word = 0; word < filled_.size(); ++word) {
        for (uint64_t bits = filled_[word]; bits != 0; bits &= bits - 1) {
            const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            for (int32_t block = heads_[index]; block >= 0;
                 block = blockNext_[static_cast<size_t>(block)]) {
                Entry* entries = blocks_.data() + static_cast<size_t>(block) * kBlockEntries;
                for (size_t i = 0; i < blockSize_[static_cast<size_t>(block)]; ++i) {
                    relabel_.emplace_back(entries[i].label, &entries[i]);
                }
            }
        }
    }
    for (size_t i = first; i < batch_.size(); ++i) {
        relabel_.emplace_back(batch_[i].label, &batch_[i]);
    }
    std::sort(relabel_.begin(), relabel_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto bits = static_cast<uint8_t>(63 - std::bit_width(relabel_.size()));
    for (size_t i = 0; i < relabel_.size(); ++i) {
        relabel_[i].second->label = static_cast<uint64_t>(i) << bits;
        relabel_[i].second->bits = bits;
    }
}

GridRoute CostGridSearch::Trace(int32_t from, int32_t goal) const {
    GridRoute path;
    for (int32_t cell = goal;; cell -= offsets_[cells_[static_cast<size_t>(cell)] & 7]) {
        path.push_back({cell / stride_ - 1, cell % stride_ - 1});
        if (cell == from) {
            break;
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace orvelle
