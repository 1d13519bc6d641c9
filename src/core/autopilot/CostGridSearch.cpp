#include "core/autopilot/CostGridSearch.h"

#include <algorithm>
#include <array>
#include <bit>

namespace orvelle {
namespace {

// By the bits of a cell's open neighbours: how many times its range is halved to share it out
// among them, 0 for one, 1 for two, 2 for up to four, 3 for up to eight. A table, as counting
// bits is a library call on the baseline instruction set.
constexpr std::array<uint8_t, 256> kHalvings = [] {
    constexpr uint8_t byCount[9] = {0, 0, 1, 2, 2, 3, 3, 3, 3};
    std::array<uint8_t, 256> halvings{};
    for (unsigned open = 0; open < 256; ++open) {
        halvings[open] = byCount[std::popcount(open)];
    }
    return halvings;
}();

// Sorts by the label that `label` reads from an element: few elements, nearly in order as a
// rule, by insertion, more by the library.
template <class Iterator, class Label> void SortByLabel(Iterator begin, Iterator end, Label label) {
    if (end - begin > 24) {
        std::sort(begin, end, [&](const auto& a, const auto& b) { return label(a) < label(b); });
        return;
    }
    for (Iterator i = begin + (begin != end); i < end; ++i) {
        const auto moved = *i;
        Iterator j = i;
        for (; j != begin && label(*(j - 1)) > label(moved); --j) {
            *j = *(j - 1);
        }
        *j = moved;
    }
}

} // namespace

GridRoute CostGridSearch::FindPath(EntryCostGrid costs, GridPoint start, GridPoint target) {
    if (!costs.Contains(start) || !costs.Contains(target)) {
        return {};
    }
    if (start == target) {
        return {start};
    }
    if (costs.At(target) < 0) {
        return {};
    }
    stride_ = costs.Stride();
    const auto from = static_cast<int32_t>(costs.Index(start));
    const auto goal = static_cast<int32_t>(costs.Index(target));
    const int32_t maxX = costs.MaxX();
    const int32_t maxY = costs.MaxY();
    // The grid becomes the cells' state; it is already closed wherever the cost is negative.
    cells_.swap(costs.Cells());
    if (!Begin()) {
        const auto cost = [this](int32_t gx, int32_t gy, int32_t /*dir*/) {
            return cells_[static_cast<size_t>((gx + 1) * stride_ + gy + 1)];
        };
        return general_.FindPath(RouteGrid(maxX, maxY, cost), start, target);
    }
    return Spread(from, goal);
}

bool CostGridSearch::Begin() {
    int32_t highest = 0;
    size_t zeros = 0;
    for (const int32_t cost : cells_) {
        highest = std::max(highest, cost);
        zeros += cost == 0 ? 1 : 0;
    }
    if (zeros > 0 || highest >= kFastCostLimit) {
        return false;
    }
    for (size_t dir = 0; dir < 8; ++dir) {
        offsets_[dir] = kDirDx[dir] * stride_ + kDirDy[dir];
    }
    for (size_t i = 0; i < 8; ++i) {
        orderOffsets_[i] = offsets_[static_cast<size_t>(kExpandOrder[i])];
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

// Appends the entry to the bucket of its time.
inline void CostGridSearch::Append(uint64_t time, const Entry& entry) {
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

inline bool CostGridSearch::Settle(size_t index, uint64_t now, int32_t goal) {
    const int32_t cell = batch_[index].cell;
    int32_t* const here = cells_.data() + cell;
    const int32_t stride = stride_;
    // A bit per open neighbour, in kExpandOrder, gathered without a branch.
    uint32_t open = 0;
    ForEachNeighbour([&](auto i) {
        constexpr int32_t dir = kExpandOrder[decltype(i)::value];
        const auto cost = static_cast<uint32_t>(here[kDirDx[dir] * stride + kDirDy[dir]]);
        open |= (~cost >> 31) << i;
    });
    if (open == 0) {
        return false;
    }
    // The children share out the entry's range in equal powers of two, in kExpandOrder.
    const uint8_t halvings = kHalvings[open];
    if (batch_[index].bits < halvings) {
        Relabel(index);
    }
    const Entry parent = batch_[index];
    const auto bits = static_cast<uint8_t>(parent.bits - halvings);
    uint64_t label = parent.label;
    for (; open != 0; open &= open - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(open));
        const int32_t offset = orderOffsets_[i];
        const int32_t cost = here[offset];
        here[offset] = kClosed | kExpandOrder[i];
        if (cell + offset == goal) {
            return true;
        }
        Append(now + static_cast<uint64_t>(cost), Entry{label, cell + offset, bits});
        label += uint64_t{1} << bits;
        ++waiting_;
    }
    return false;
}

GridRoute CostGridSearch::Spread(int32_t from, int32_t goal) {
    cells_[static_cast<size_t>(from)] = kClosed;
    batch_.assign(1, Entry{0, from, 63});
    uint64_t now = 0;
    const size_t words = filled_.size();
    for (;;) {
        for (size_t i = 0; i < batch_.size(); ++i) {
            if (Settle(i, now, goal)) {
                return Trace(from, goal);
            }
        }
        if (waiting_ == 0) {
            return {};
        }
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
    }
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
        for (size_t i = 0; i < blockSize_[static_cast<size_t>(block)]; ++i) {
            batch_.push_back(entries[i]);
        }
        const int32_t next = blockNext_[static_cast<size_t>(block)];
        blockNext_[static_cast<size_t>(block)] = freeBlock_;
        freeBlock_ = block;
        block = next;
    }
    waiting_ -= batch_.size();
    if ((unsorted_[index >> 6] & bit) != 0) {
        unsorted_[index >> 6] &= ~bit;
        SortByLabel(batch_.begin(), batch_.end(), [](const Entry& e) { return e.label; });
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
    // The labels spread over the whole space below 2^63, so a pass by their top bits leaves
    // little to sort.
    const auto top = static_cast<size_t>(std::bit_width(relabel_.size()));
    const size_t groups = size_t{1} << top;
    groupEnds_.assign(groups, 0);
    for (const auto& [label, entry] : relabel_) {
        ++groupEnds_[static_cast<size_t>(label >> (63 - top))];
    }
    for (size_t group = 1; group < groups; ++group) {
        groupEnds_[group] += groupEnds_[group - 1];
    }
    sortedLabels_.resize(relabel_.size());
    for (auto it = relabel_.rbegin(); it != relabel_.rend(); ++it) {
        sortedLabels_[--groupEnds_[static_cast<size_t>(it->first >> (63 - top))]] = *it;
    }
    for (size_t group = 0; group < groups; ++group) {
        const size_t end = group + 1 < groups ? groupEnds_[group + 1] : sortedLabels_.size();
        SortByLabel(sortedLabels_.begin() + static_cast<ptrdiff_t>(groupEnds_[group]),
                    sortedLabels_.begin() + static_cast<ptrdiff_t>(end),
                    [](const auto& e) { return e.first; });
    }
    relabel_.swap(sortedLabels_);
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
