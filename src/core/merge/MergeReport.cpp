/*
 * Keeps the counts and listed cases of one merge. Add tallies an entry's listing and stores the
 * entry, OpenConflicts scans the entries, Summary writes all counts in one line, and Bytes
 * estimates the report's size for the history's bound.
 */
#include "core/merge/MergeReport.h"

#include "core/model/HeapBytes.h"

#include <utility>

namespace orvelle {

// Only three listings raise a count here; the other counts are raised through MutableTotals. The
// returned reference points into the vector, so a later Add that grows it makes the reference
// invalid.
MergeEntry& MergeReport::Add(MergeEntry entry) {
    switch (entry.listing) {
    case MergeListing::Conflict:
        ++counts_.conflicts;
        break;
    case MergeListing::BothSetAndDifferent:
        ++counts_.notesDiffer;
        break;
    case MergeListing::LeftOut:
        ++counts_.pathsLeftOut;
        break;
    case MergeListing::Nothing:
        break;
    }
    return entries_.emplace_back(std::move(entry));
}

// Worked out anew on each call, because SetChoice settles an entry without touching the counts.
std::size_t MergeReport::OpenConflicts() const noexcept {
    std::size_t open = 0;
    for (const MergeEntry& entry : entries_) {
        open += entry.IsOpenConflict() ? 1 : 0;
    }
    return open;
}

std::string MergeReport::Summary() const {
    const Counts& c = counts_;
    return "взято как более новое: " + std::to_string(c.takenAsNewer) +
           ", оставлено как более новое: " + std::to_string(c.keptAsNewer) +
           ", конфликтов: " + std::to_string(c.conflicts) +
           ", заметки различаются: " + std::to_string(c.notesDiffer) +
           ", дополнено пометок: " + std::to_string(c.annotationsTaken) +
           ", добавлено зон: " + std::to_string(c.zonesAdded) +
           ", маршрутов: " + std::to_string(c.pathsAdded) +
           ", порталов: " + std::to_string(c.waysAdded) +
           ", не добавлено маршрутов: " + std::to_string(c.pathsLeftOut);
}

// Counts the vector's capacity rather than its size, and adds an entry's kept observed data only
// when the entry holds one.
std::size_t MergeReport::Bytes() const noexcept {
    std::size_t bytes =
        sizeof(MergeReport) + entries_.capacity() * sizeof(MergeEntry) + HeapBytesOf(source_);
    for (const MergeEntry& entry : entries_) {
        bytes += HeapBytesOf(entry.zoneName) + HeapBytesOf(entry.locationName) +
                 HeapBytesOf(entry.what) + HeapBytesOf(entry.pathName);
        if (entry.theirs) {
            bytes += sizeof(ObservedData) + entry.theirs->HeapBytes();
        }
    }
    return bytes;
}

} // namespace orvelle
