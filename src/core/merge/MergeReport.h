#pragma once

#include "core/merge/MergeEntry.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What a merge of their map into mine did: how many locations, zones, paths and ways it took,
// kept or added, and the cases listed for the user (see MergeEntry). The document that merged
// keeps it; its steps settle the conflicts and say whether the merge is in effect (undone or not).
namespace orvelle {

class MergeReport {
public:
    struct Counts {
        int takenAsNewer = 0;     // locations whose observed data was theirs, being newer
        int keptAsNewer = 0;      // locations whose observed data stayed mine, being newer
        int conflicts = 0;        // ... stayed mine with equal times and different data
        int notesDiffer = 0;      // locations where both notes are set and differ
        int annotationsTaken = 0; // locations whose empty sign, mark or notes took theirs
        int zonesAdded = 0;
        int pathsAdded = 0; // paths and ways added to my zones and with the zones added
        int waysAdded = 0;
        int pathsLeftOut = 0; // paths of theirs named as one of mine, with other points
    };

    const Counts& Totals() const noexcept { return counts_; }
    Counts& MutableTotals() noexcept { return counts_; }
    const std::vector<MergeEntry>& Entries() const noexcept { return entries_; }
    MergeEntry& Add(MergeEntry entry);
    // How many conflicts wait for the user's choice.
    std::size_t OpenConflicts() const noexcept;

    // Their map's name as the merge step names it (UTF-8, a file name in the program).
    const std::string& Source() const noexcept { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }

    // False while the merge is undone: its conflicts cannot be settled then.
    bool InEffect() const noexcept { return inEffect_; }
    void SetInEffect(bool value) noexcept { inEffect_ = value; }
    void SetChoice(std::size_t entry, MergeChoice choice) { entries_.at(entry).choice = choice; }

    // The counts in one line of UTF-8 text.
    std::string Summary() const;
    // What the report holds, for the history's bound.
    std::size_t Bytes() const noexcept;

private:
    Counts counts_;
    std::vector<MergeEntry> entries_;
    std::string source_;
    bool inEffect_ = true;
};

} // namespace orvelle
