#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The yes-or-no marks of a location (a dome over it, a clan teleport on it, ...) in one table that
// the location and its edits, the undo menu, the keys, the editor page's check boxes, the summary,
// the map file and the merge all read. A new flag is a line of the table, its name in the enum, and whatever it
// means to the drawing and the routes. The automatic road form, also a bit of the location, belongs
// to the road and is no flag of this family.
namespace orvelle {

// In the order of the table.
enum class LocationFlag : uint8_t {
    ClanTeleport,
    Dome,
    Unique,
    Locked,
    Quest,
    Protected,
    ExportMark,
};

// What a merge of their map into mine makes of a flag.
enum class FlagMerge : uint8_t {
    // Part of what was seen of the location: it goes with the side seen later.
    Observed,
    // The user's own mark: mine stays, theirs is taken where mine is not set.
    Annotation,
};

// Where a map file's L element holds the flag, among the other attributes; within a place the
// flags follow the order of the table.
enum class FlagPlace : uint8_t {
    AfterClan,      // before the road
    AfterRadiation, // before the sign
};

// What reading an L element does with a flag the file does not set, when an earlier element
// for the same location did.
enum class FlagReading : uint8_t {
    KeepsIt,  // reading only ever sets the flag
    ClearsIt, // every element says it anew
};

struct LocationFlagRow {
    LocationFlag flag;
    // Its bit in LocationFields::flags.
    uint8_t bit;
    // The attribute of a map file's L element: written as `letter="1"` when set.
    char fileLetter;
    FlagPlace filePlace;
    FlagReading reading;
    // What the undo menu ("купол [12/-40]") and the merge report ("конфликт: купол") call it,
    // in UTF-8.
    std::string_view name;
    FlagMerge merge;
    // The letter key that turns it over on the selected location; 0 for none.
    char key;
    // The editor page's check box: its caption (UTF-8), object name (which tests and
    // accessibility tools look up, so it keeps its old spelling) and cell in the grid of flags
    // under the road group; an empty caption for none. The boxes take the focus column by column.
    std::string_view checkBoxCaption;
    std::string_view checkBoxName;
    int8_t checkBoxRow;
    int8_t checkBoxColumn;
    // What the summary's type line adds for it (UTF-8) and where among the others (0 first);
    // -1 for nothing.
    std::string_view summaryText;
    int8_t summaryPlace;
};

inline constexpr LocationFlagRow kLocationFlags[] = {
    // flag, bit, letter, file place, reading, name, merge, key, check box, summary
    {LocationFlag::ClanTeleport, 0x40, 'k', FlagPlace::AfterClan, FlagReading::KeepsIt, "ТПК",
     FlagMerge::Observed, 'B', "Клановая(ТПК)", "tpkCheck", 2, 0, "", -1},
    {LocationFlag::Dome, 0x08, 'b', FlagPlace::AfterClan, FlagReading::ClearsIt, "купол",
     FlagMerge::Observed, 'C', "Купол", "domeCheck", 0, 0, ", под куполом", 0},
    {LocationFlag::Unique, 0x01, 'u', FlagPlace::AfterRadiation, FlagReading::KeepsIt,
     "уникальность", FlagMerge::Observed, 'U', "Уникальная", "uniqueCheck", 2, 1, ", уникальная",
     2},
    {LocationFlag::Locked, 0x02, 'l', FlagPlace::AfterRadiation, FlagReading::KeepsIt,
     "непроходимость", FlagMerge::Observed, 'I', "Непроходимая", "lockedCheck", 1, 1,
     ", прохода нет", 3},
    {LocationFlag::Quest, 0x10, 'q', FlagPlace::AfterRadiation, FlagReading::KeepsIt, "квест",
     FlagMerge::Observed, 'Q', "Квестовая", "questCheck", 1, 0, ", квестовая", 1},
    {LocationFlag::Protected, 0x20, 'p', FlagPlace::AfterRadiation, FlagReading::KeepsIt, "защита",
     FlagMerge::Observed, 'G', "Защищённая", "protectedCheck", 3, 1, "", -1},
    {LocationFlag::ExportMark, 0x80, 'x', FlagPlace::AfterRadiation, FlagReading::KeepsIt,
     "отметка выгрузки", FlagMerge::Annotation, 'X', "", "", -1, -1, ", помечена на экспорт", 4},
};

inline constexpr std::size_t kLocationFlagCount = std::size(kLocationFlags);

constexpr const LocationFlagRow& RowOf(LocationFlag flag) noexcept {
    return kLocationFlags[static_cast<std::size_t>(flag)];
}

// The rows ordered by their bits, as a location declares its flags: the order in which the merge
// report names the flags that differ.
constexpr std::array<const LocationFlagRow*, kLocationFlagCount> LocationFlagsByBit() noexcept {
    std::array<const LocationFlagRow*, kLocationFlagCount> rows{};
    std::size_t count = 0;
    for (unsigned bit = 1; bit <= 0x80; bit <<= 1) {
        for (const LocationFlagRow& row : kLocationFlags) {
            if (row.bit == bit) {
                rows[count++] = &row;
            }
        }
    }
    return rows;
}

namespace detail {

constexpr bool LocationFlagTableHolds() noexcept {
    unsigned bits = 0x04; // the automatic road form's
    for (std::size_t i = 0; i < kLocationFlagCount; ++i) {
        const LocationFlagRow& row = kLocationFlags[i];
        if (static_cast<std::size_t>(row.flag) != i || (row.bit & (row.bit - 1)) != 0 ||
            (bits & row.bit) != 0) {
            return false;
        }
        bits |= row.bit;
        if ((row.summaryPlace >= 0) == row.summaryText.empty()) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const LocationFlagRow& other = kLocationFlags[j];
            if (other.fileLetter == row.fileLetter || (row.key != 0 && other.key == row.key) ||
                (row.summaryPlace >= 0 && other.summaryPlace == row.summaryPlace)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace detail

static_assert(
    detail::LocationFlagTableHolds(),
    "each flag in its own row, in the enum's order, with a bit, letter, key and summary place of "
    "its own");

} // namespace orvelle
