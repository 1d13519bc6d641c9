/*
 * Holds the untemplated half of WaveSearch. Begin lays out the padded grid and seeds the start
 * node. NewNode and Replace run a free-list pool of nodes whose label ranges keep the list order.
 * Relabel spreads the labels again when a range is too small to split. Trace and FillMap read
 * results back from dirs_ and reached_, so they need a Spread first, whose first reached cell is
 * the start.
 */
#include "core/autopilot/PathFind.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace orvelle {

bool WaveSearch::Begin(int32_t maxX, int32_t maxY, GridPoint start, GridPoint target) {
    // Cleared before validation, so a refused search leaves nothing for Trace or FillMap to read.
    reached_.clear();
    if (maxX < 0 || maxY < 0 || start.x < 0 || start.x > maxX || start.y < 0 || start.y > maxY ||
        target.x < 0 || target.x > maxX || target.y < 0 || target.y > maxY) {
        return false;
    }
    // The row is maxX + 1 cells plus a ring cell on each side, rounded up to a power of two so
    // Index can shift and mask. For example, maxX 360 gives 363, then 512 with shift 9.
    const uint64_t width = std::bit_ceil(static_cast<uint64_t>(maxX) + 3);
    const uint64_t rows = static_cast<uint64_t>(maxY) + 3;
    // Cell indices are int32_t, so a larger grid cannot be addressed.
    if (width * rows > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("grid too large for a route search");
    }
    width_ = static_cast<int32_t>(width);
    shift_ = std::countr_zero(width);
    for (int32_t dir = 0; dir < 8; ++dir) {
        offsets_[dir] = kDirDy[dir] * width_ + kDirDx[dir];
    }
    for (size_t i = 0; i < 8; ++i) {
        orderOffsets_[i] = offsets_[kExpandOrder[i]];
    }

    const auto size = static_cast<size_t>(width * rows);
    // Everything starts as border, and only the real cells of each row are then freed. Ring and
    // padding cells stay kBorder, so Expand needs no bounds test.
    slots_.assign(size, kBorder);
    if (dirs_.size() < size) {
        dirs_.resize(size);
    }
    for (int32_t gy = 0; gy <= maxY; ++gy) {
        const auto row = slots_.begin() + Index({0, gy});
        std::fill(row, row + maxX + 1, kFree);
    }

    queue_.Clear();
    zeros_.clear();
    nodes_.clear();
    nodes_.reserve(static_cast<size_t>(maxX + maxY + 2) * 8);
    freeNode_ = -1;
    const int32_t from = Index(start);
    // The start owns the whole label space [0, 2^63).
    nodes_[static_cast<size_t>(NewNode(from))] = Node{0, 0, 0, 63};
    return true;
}

int32_t WaveSearch::NewNode(int32_t cell) {
    int32_t node = freeNode_;
    if (node >= 0) {
        // Free nodes are chained through their zeros field.
        freeNode_ = nodes_[static_cast<size_t>(node)].zeros;
    } else {
        node = static_cast<int32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[static_cast<size_t>(node)].bits = kFreeNode; // labelled by Replace
    slots_[static_cast<size_t>(cell)] = node;
    return node;
}

void WaveSearch::Replace(int32_t node, const int32_t* children, int32_t count) {
    if (count > 0) {
        // The children share out the node's range in equal powers of two, in ExpandOrder.
        static constexpr uint8_t kHalvings[9] = {0, 0, 1, 2, 2, 3, 3, 3, 3};
        // The count of halvings is the bits needed to number count children. With 3 children and a
        // parent of 5 bits, the children get 3 bits each and labels parent+0, +8 and +16, inside
        // the parent's 32.
        if (nodes_[static_cast<size_t>(node)].bits < kHalvings[count]) {
            // Relabel skips the children, which are still marked free, and relabels the parent, so
            // the children are labelled from its new range just after.
            Relabel();
        }
        const Node& self = nodes_[static_cast<size_t>(node)];
        const auto bits = static_cast<uint8_t>(self.bits - kHalvings[count]);
        for (int32_t i = 0; i < count; ++i) {
            Node& child = nodes_[static_cast<size_t>(children[i])];
            child.label = self.label + (static_cast<uint64_t>(i) << bits);
            child.bits = bits;
        }
    }
    Node& self = nodes_[static_cast<size_t>(node)];
    // The parent is freed only after its children have been labelled from it.
    self.bits = kFreeNode;
    self.zeros = freeNode_;
    freeNode_ = node;
}

// Spreads the waiting entries, in the order of their labels, evenly over the label space.
void WaveSearch::Relabel() {
    relabel_.clear();
    for (size_t node = 0; node < nodes_.size(); ++node) {
        if (nodes_[node].bits != kFreeNode) {
            relabel_.emplace_back(nodes_[node].label, static_cast<int32_t>(node));
        }
    }
    std::sort(relabel_.begin(), relabel_.end());
    // With 5 entries, bit_width is 3 and bits is 60, so the labels 0 to 4·2^60 stay below 2^63.
    const auto bits = static_cast<uint8_t>(63 - std::bit_width(relabel_.size()));
    for (size_t i = 0; i < relabel_.size(); ++i) {
        Node& entry = nodes_[static_cast<size_t>(relabel_[i].second)];
        entry.label = static_cast<uint64_t>(i) << bits;
        entry.bits = bits;
    }
}

GridRoute WaveSearch::Trace(GridPoint target) const {
    GridRoute path;
    int32_t cell = Index(target);
    const int32_t from = reached_.front();
    // Each cell's dirs_ entry points back to the cell that reached it, so subtracting its offset
    // walks toward the start.
    while (cell != from) {
        path.push_back({ColumnOf(cell), RowOf(cell)});
        cell -= offsets_[dirs_[static_cast<size_t>(cell)]];
    }
    path.push_back({ColumnOf(cell), RowOf(cell)});
    std::reverse(path.begin(), path.end());
    return path;
}

void WaveSearch::FillMap(int32_t maxX, int32_t maxY, bool started) {
    map_.Reset(maxX, maxY);
    if (!started || reached_.empty()) {
        return;
    }
    map_.At(ColumnOf(reached_.front()), RowOf(reached_.front())).stepIndex = 0;
    // reached_ is in reach order, so each cell's parent record already holds its step count.
    for (size_t i = 1; i < reached_.size(); ++i) {
        const int32_t cell = reached_[i];
        const int32_t dir = dirs_[static_cast<size_t>(cell)];
        const int32_t from = cell - offsets_[dir];
        PathCell& record = map_.At(ColumnOf(cell), RowOf(cell));
        record.stepIndex = map_.At(ColumnOf(from), RowOf(from)).stepIndex + 1;
        record.dir = dir;
    }
}

} // namespace orvelle
