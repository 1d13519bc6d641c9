/*
 * Builds at compile time the table of merge rules and the checks behind it. Each flag gets its
 * parts from one template per LocationFlag. The observed comparisons are the fixed fields with the
 * observed flags spliced between them in bit order. The rule table is the location rules, then one
 * rule per annotation flag, then the other rules. MergeRules and RuleFor hand the table out, and
 * WithObserved builds merged fields from theirs while keeping my annotations.
 */
#include "core/merge/MergeRules.h"

#include "core/merge/LocationMerge.h"
#include "core/model/BuildingValue.h"
#include "core/model/Location.h"

#include <array>
#include <utility>

namespace orvelle {

namespace {

// The observed fields one by one, with the names the report gives them when they differ.
struct ObservedField {
    std::string_view name;
    bool (*differ)(const Location& mine, const Location& theirs);
};

bool AutoRoadFormDiffers(const Location& mine, const Location& theirs) {
    return mine.AutoRoadForm() != theirs.AutoRoadForm();
}

// Instantiated once per flag through MakeFlagParts, so each flag gets its own function pointer
// with no lookup at run time.
template <LocationFlag flag> bool FlagDiffers(const Location& mine, const Location& theirs) {
    return mine.Has(flag) != theirs.Has(flag);
}

template <LocationFlag flag> bool FlagEmpty(const Location& location) {
    return !location.Has(flag);
}

template <LocationFlag flag> void TakeFlag(LocationMerge& into, const Location& theirs) {
    into.fields.Set(flag, theirs.Has(flag));
}

// How a rule reads and takes each flag, by flag.
template <std::size_t... flags>
constexpr std::array<LocationPart, sizeof...(flags)> MakeFlagParts(std::index_sequence<flags...>) {
    // Element i serves the flag whose value is i, so kFlagParts is indexed by
    // static_cast<size_t>(flag). Describe stays null: these parts back the annotation-flag rules,
    // which list nothing, and lend only differ to the observed fields.
    return {LocationPart{FlagDiffers<static_cast<LocationFlag>(flags)>,
                         FlagEmpty<static_cast<LocationFlag>(flags)>,
                         TakeFlag<static_cast<LocationFlag>(flags)>, nullptr}...};
}

constexpr auto kFlagParts = MakeFlagParts(std::make_index_sequence<kLocationFlagCount>{});

// Counted at compile time so the arrays below get their exact size; for example, with three
// observed rows kObservedFields has 7 + 3 + 4 = 14 entries.
constexpr std::size_t FlagsMerged(FlagMerge merge) {
    std::size_t count = 0;
    for (const LocationFlagRow& row : kLocationFlags) {
        count += row.merge == merge ? 1 : 0;
    }
    return count;
}

constexpr ObservedField kFieldsBeforeFlags[] = {
    {"местность", [](const Location& m, const Location& t) { return m.Ground() != t.Ground(); }},
    {"дорога", [](const Location& m, const Location& t) { return m.RoadType() != t.RoadType(); }},
    {"автоформа дороги", AutoRoadFormDiffers},
    // An automatic form follows the neighbours: only a form set by hand on both sides is seen.
    {"форма дороги",
     [](const Location& m, const Location& t) {
         // An automatic form on either side skips this compare; a mismatch in the automatic flag
         // itself is caught by the entry before.
         return !m.AutoRoadForm() && !t.AutoRoadForm() && m.RoadForm() != t.RoadForm();
     }},
    {"виды монстров",
     [](const Location& m, const Location& t) { return m.Monsters() != t.Monsters(); }},
    {"уровень монстров",
     [](const Location& m, const Location& t) { return m.MonsterLevel() != t.MonsterLevel(); }},
    {"радиация",
     [](const Location& m, const Location& t) { return m.Radiation() != t.Radiation(); }},
};

constexpr ObservedField kFieldsAfterFlags[] = {
    {"название", [](const Location& m, const Location& t) { return m.Name() != t.Name(); }},
    {"клан", [](const Location& m, const Location& t) { return m.Clan() != t.Clan(); }},
    {"здания", [](const Location& m,
                  const Location& t) { return !SameBuildings(m.Buildings(), t.Buildings()); }},
    {"время обновления",
     [](const Location& m, const Location& t) { return m.Updated() != t.Updated(); }},
};

// The fields above with the observed flags between them, as the location declares its flags.
constexpr auto kObservedFields = [] {
    // Sized with FlagsMerged so the three loops fill every slot. The order here is also the order
    // in which DescribeObserved names the differing fields.
    std::array<ObservedField, std::size(kFieldsBeforeFlags) + FlagsMerged(FlagMerge::Observed) +
                                  std::size(kFieldsAfterFlags)>
        fields{};
    std::size_t count = 0;
    for (const ObservedField& field : kFieldsBeforeFlags) {
        fields[count++] = field;
    }
    // Flags come in bit order from LocationFlagsByBit, not in kLocationFlags order, and each one
    // reuses the differ of its flag part.
    for (const LocationFlagRow* row : LocationFlagsByBit()) {
        if (row->merge == FlagMerge::Observed) {
            fields[count++] = {row->name, kFlagParts[static_cast<std::size_t>(row->flag)].differ};
        }
    }
    for (const ObservedField& field : kFieldsAfterFlags) {
        fields[count++] = field;
    }
    return fields;
}();

// Returns at the first differing field, so the field order affects only how soon it stops.
bool ObservedDiffers(const Location& mine, const Location& theirs) {
    for (const ObservedField& field : kObservedFields) {
        if (field.differ(mine, theirs)) {
            return true;
        }
    }
    return false;
}

// Joins the names of every differing field with ", "; for example, a different radiation and
// different buildings give "радиация, здания".
std::string DescribeObserved(const Location& mine, const Location& theirs) {
    std::string text;
    for (const ObservedField& field : kObservedFields) {
        if (field.differ(mine, theirs)) {
            text += (text.empty() ? "" : ", ") + std::string(field.name);
        }
    }
    return text;
}

// WithObserved keeps my sign and annotation flags. The name and clan are borrowed as pointers into
// their location, so their map must outlive the merge.
void TakeObserved(LocationMerge& into, const Location& theirs) {
    into.fields = WithObserved(into.fields, theirs.Fields());
    into.name = &theirs.Name();
    into.clan = &theirs.Clan();
    into.buildings = BuildingValues(theirs.Buildings());
}

// There is no empty test, because this rule picks a side by update time rather than by filling an
// empty side.
constexpr LocationPart kObserved{ObservedDiffers, nullptr, TakeObserved, DescribeObserved};

// A sign of 0 counts as empty, so under MineUnlessEmpty their sign is taken only where mine is 0
// and theirs is not.
constexpr LocationPart kSign{
    [](const Location& m, const Location& t) { return m.Sign() != t.Sign(); },
    [](const Location& l) { return l.Sign() == 0; },
    [](LocationMerge& into, const Location& t) { into.fields.sign = t.Sign(); }, nullptr};

// Notes are borrowed by pointer into their location, like the observed name and clan.
constexpr LocationPart kNotes{
    [](const Location& m, const Location& t) { return m.Notes() != t.Notes(); },
    [](const Location& l) { return l.Notes().empty(); },
    [](LocationMerge& into, const Location& t) { into.notes = &t.Notes(); }, nullptr};

// Observed comes first and the sign second; kRules puts the annotation-flag rules right after the
// sign, which gives the order MergeRules promises for a location.
constexpr MergeRule kLocationRules[] = {
    {MergePart::Observed,
     "наблюдения: местность, дорога, монстры, радиация, флаги, название, "
     "клан, здания, время обновления",
     MergeWinner::NewerSide, MergeListing::Conflict, "конфликт", &kObserved},
    {MergePart::Sign, "значок", MergeWinner::MineUnlessEmpty, MergeListing::Nothing, "", &kSign},
};

// Zones, paths, ways and the header are not parts of a location, so they carry no LocationPart.
constexpr MergeRule kOtherRules[] = {
    {MergePart::Notes, "заметки", MergeWinner::MineUnlessEmpty, MergeListing::BothSetAndDifferent,
     "заметки различаются", &kNotes},
    {MergePart::Zones, "зоны (по номеру)", MergeWinner::MineAddingTheirs, MergeListing::Nothing, "",
     nullptr},
    {MergePart::Paths, "маршруты (по имени в зоне)", MergeWinner::MineAddingTheirs,
     MergeListing::LeftOut, "не добавлен: другие точки", nullptr},
    {MergePart::PortalWays, "порталы (по началу и концу)", MergeWinner::MineAddingTheirs,
     MergeListing::Nothing, "", nullptr},
    {MergePart::MapHeader, "автор и дата карты", MergeWinner::Mine, MergeListing::Nothing, "",
     nullptr},
};

// The rules above with one for each flag the user sets, after the sign.
constexpr auto kRules = [] {
    // For example, with two annotation flags the table holds 2 + 2 + 5 = 9 rules.
    std::array<MergeRule, std::size(kLocationRules) + FlagsMerged(FlagMerge::Annotation) +
                              std::size(kOtherRules)>
        rules{};
    std::size_t count = 0;
    for (const MergeRule& rule : kLocationRules) {
        rules[count++] = rule;
    }
    for (const LocationFlagRow& row : kLocationFlags) {
        if (row.merge == FlagMerge::Annotation) {
            rules[count++] = {MergePart::AnnotationFlag,
                              row.name,
                              MergeWinner::MineUnlessEmpty,
                              MergeListing::Nothing,
                              "",
                              &kFlagParts[static_cast<std::size_t>(row.flag)]};
        }
    }
    for (const MergeRule& rule : kOtherRules) {
        rules[count++] = rule;
    }
    return rules;
}();

// A linear search that also works in constant expressions. A part with no row falls back to the
// first rule, Observed, and AnnotationFlag finds only the first flag's rule.
constexpr const MergeRule& Rule(MergePart part) {
    for (const MergeRule& rule : kRules) {
        if (rule.part == part) {
            return rule;
        }
    }
    return kRules[0];
}

// The merge keeps the header, and it has no other way of taking zones, paths or ways.
static_assert(Rule(MergePart::MapHeader).winner == MergeWinner::Mine);
static_assert(Rule(MergePart::Zones).winner == MergeWinner::MineAddingTheirs);
static_assert(Rule(MergePart::Paths).winner == MergeWinner::MineAddingTheirs);
static_assert(Rule(MergePart::PortalWays).winner == MergeWinner::MineAddingTheirs);

} // namespace

std::span<const MergeRule> MergeRules() noexcept {
    return kRules;
}

const MergeRule& RuleFor(MergePart part) noexcept {
    return Rule(part);
}

// Starts from all of theirs and then puts back my sign and each annotation flag. For example,
// their export mark set and mine clear leaves the mark clear.
LocationFields WithObserved(const LocationFields& mine, const LocationFields& theirs) noexcept {
    LocationFields merged = theirs;
    merged.sign = mine.sign;
    for (const LocationFlagRow& row : kLocationFlags) {
        if (row.merge == FlagMerge::Annotation) {
            merged.Set(row.flag, mine.Has(row.flag));
        }
    }
    if (theirs.Has(LocationFields::kAutoRoadForm)) {
        merged.roadForm = mine.roadForm;
    }
    return merged;
}

} // namespace orvelle
