#pragma once

#include "core/model/LocationFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The rules by which a merge of their map into mine decides each part of the map: what it
// compares, whose data it keeps, and what it lists for the user. The merge reads this table row by
// row; the short help gives the same table to the user.
namespace orvelle {

class Location;
struct LocationMerge;

enum class MergePart : uint8_t {
    // What was seen of a location: ground, road, monsters, radiation, the observed flags, name,
    // clan, buildings and the update time.
    Observed,
    // The user's own annotations of a location: the sign, each flag the user sets (one rule
    // each; see LocationFlag), the notes.
    Sign,
    AnnotationFlag,
    Notes,
    // Zones by id, autopilot paths by name within a zone, portal ways by source and target.
    Zones,
    Paths,
    PortalWays,
    // The map's creator and date.
    MapHeader,
};

enum class MergeWinner : uint8_t {
    // The side updated later; a known time beats -1. With equal times (or both unknown) mine stays.
    NewerSide,
    // Mine, unless mine is empty and theirs is not.
    MineUnlessEmpty,
    // Mine; theirs are added where mine has none with the same key.
    MineAddingTheirs,
    // Always mine.
    Mine,
};

enum class MergeListing : uint8_t {
    Nothing,
    // The sides differ with equal times: mine stays until the user takes "Моё" or "Их".
    Conflict,
    // Both sides are set and differ: mine stays, listed for the user to look at.
    BothSetAndDifferent,
    // Theirs has the key of one of mine with other content: theirs is left out.
    LeftOut,
};

// How a rule reads and takes its part of a location.
struct LocationPart {
    bool (*differ)(const Location& mine, const Location& theirs);
    // Whether a location holds nothing of the part; for the rules that fill mine from theirs.
    bool (*empty)(const Location& location);
    void (*take)(LocationMerge& into, const Location& theirs);
    // For a conflict: what differs, as the report says it ("купол, здания").
    std::string (*describe)(const Location& mine, const Location& theirs);
};

struct MergeRule {
    MergePart part;
    std::string_view name; // the part, in the short help's words
    MergeWinner winner;
    MergeListing listed;
    std::string_view listedAs;    // the report's words for a listed case
    const LocationPart* location; // for the parts of a location; none for the others
};

// The rules, in the order the merge applies them to a location.
std::span<const MergeRule> MergeRules() noexcept;
const MergeRule& RuleFor(MergePart part) noexcept;

// Their observed fields with my annotations (the sign, the export mark) and, for an automatic road
// form, my stored form: it is worked out again from the merged neighbours, not taken.
LocationFields WithObserved(const LocationFields& mine, const LocationFields& theirs) noexcept;

} // namespace orvelle
