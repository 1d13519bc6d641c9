#include "merge/MergeRules.h"

#include "merge/LocationMerge.h"
#include "model/BuildingValue.h"
#include "model/Location.h"

#include <array>

namespace orvelle {

namespace {

using Flag = LocationFields::Flag;

// The observed fields one by one, with the names the report gives them when they differ.
struct ObservedField {
    std::string_view name;
    bool (*differ)(const Location& mine, const Location& theirs);
};

template <Flag flag> bool FlagDiffers(const Location& mine, const Location& theirs) {
    return mine.Fields().Has(flag) != theirs.Fields().Has(flag);
}

constexpr ObservedField kObservedFields[] = {
    {"местность", [](const Location& m, const Location& t) { return m.Ground() != t.Ground(); }},
    {"дорога", [](const Location& m, const Location& t) { return m.RoadType() != t.RoadType(); }},
    {"автоформа дороги", FlagDiffers<LocationFields::kAutoRoadForm>},
    // An automatic form follows the neighbours: only a form set by hand on both sides is seen.
    {"форма дороги",
     [](const Location& m, const Location& t) {
         return !m.AutoRoadForm() && !t.AutoRoadForm() && m.RoadForm() != t.RoadForm();
     }},
    {"виды монстров",
     [](const Location& m, const Location& t) { return m.Monsters() != t.Monsters(); }},
    {"уровень монстров",
     [](const Location& m, const Location& t) { return m.MonsterLevel() != t.MonsterLevel(); }},
    {"радиация",
     [](const Location& m, const Location& t) { return m.Radiation() != t.Radiation(); }},
    {"уникальность", FlagDiffers<LocationFields::kUnique>},
    {"непроходимость", FlagDiffers<LocationFields::kLocked>},
    {"купол", FlagDiffers<LocationFields::kDome>},
    {"квест", FlagDiffers<LocationFields::kQuest>},
    {"защита", FlagDiffers<LocationFields::kProtected>},
    {"ТПК", FlagDiffers<LocationFields::kHasTpk>},
    {"название", [](const Location& m, const Location& t) { return m.Name() != t.Name(); }},
    {"клан", [](const Location& m, const Location& t) { return m.Clan() != t.Clan(); }},
    {"здания", [](const Location& m,
                  const Location& t) { return !SameBuildings(m.Buildings(), t.Buildings()); }},
    {"время обновления",
     [](const Location& m, const Location& t) { return m.Updated() != t.Updated(); }},
};

bool ObservedDiffers(const Location& mine, const Location& theirs) {
    for (const ObservedField& field : kObservedFields) {
        if (field.differ(mine, theirs)) {
            return true;
        }
    }
    return false;
}

std::string DescribeObserved(const Location& mine, const Location& theirs) {
    std::string text;
    for (const ObservedField& field : kObservedFields) {
        if (field.differ(mine, theirs)) {
            text += (text.empty() ? "" : ", ") + std::string(field.name);
        }
    }
    return text;
}

void TakeObserved(LocationMerge& into, const Location& theirs) {
    into.fields = WithObserved(into.fields, theirs.Fields());
    into.name = &theirs.Name();
    into.clan = &theirs.Clan();
    into.buildings = BuildingValues(theirs.Buildings());
}

constexpr LocationPart kObserved{ObservedDiffers, nullptr, TakeObserved, DescribeObserved};

constexpr LocationPart kSign{
    [](const Location& m, const Location& t) { return m.Sign() != t.Sign(); },
    [](const Location& l) { return l.Sign() == 0; },
    [](LocationMerge& into, const Location& t) { into.fields.sign = t.Sign(); }, nullptr};

constexpr LocationPart kExportMark{FlagDiffers<LocationFields::kExportMark>,
                                   [](const Location& l) { return !l.ExportMark(); },
                                   [](LocationMerge& into, const Location& t) {
                                       into.fields.Set(LocationFields::kExportMark, t.ExportMark());
                                   },
                                   nullptr};

constexpr LocationPart kNotes{
    [](const Location& m, const Location& t) { return m.Notes() != t.Notes(); },
    [](const Location& l) { return l.Notes().empty(); },
    [](LocationMerge& into, const Location& t) { into.notes = &t.Notes(); }, nullptr};

constexpr MergeRule kRules[] = {
    {MergePart::Observed,
     "наблюдения: местность, дорога, монстры, радиация, флаги, название, "
     "клан, здания, время обновления",
     MergeWinner::NewerSide, MergeListing::Conflict, "конфликт", &kObserved},
    {MergePart::Sign, "значок", MergeWinner::MineUnlessEmpty, MergeListing::Nothing, "", &kSign},
    {MergePart::ExportMark, "отметка выгрузки", MergeWinner::MineUnlessEmpty, MergeListing::Nothing,
     "", &kExportMark},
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

LocationFields WithObserved(const LocationFields& mine, const LocationFields& theirs) noexcept {
    LocationFields merged = theirs;
    merged.sign = mine.sign;
    merged.Set(LocationFields::kExportMark, mine.Has(LocationFields::kExportMark));
    if (theirs.Has(LocationFields::kAutoRoadForm)) {
        merged.roadForm = mine.roadForm;
    }
    return merged;
}

} // namespace orvelle
