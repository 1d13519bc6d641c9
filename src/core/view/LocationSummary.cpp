/*
 * Builds the location summary as Windows-1251 lines. Fixed Russian texts are converted from UTF-8,
 * while names from the location are appended unconverted. One helper builds each topic's line.
 * SummaryLines puts them in order and leaves out name, clan and buildings when they are empty. The
 * two BuildSummary forms differ only in how the age in days is found.
 */
#include "core/view/LocationSummary.h"

#include "core/model/Cp1251.h"
#include "core/model/Location.h"
#include "core/model/LocationFlag.h"
#include "core/model/Vocabulary.h"

namespace orvelle {

namespace {

// Drops a trailing ", " left by list building; a list that never grew stays empty.
void DropLastSeparator(std::string& list) {
    // "a, b, " becomes "a, b"; a list shorter than two characters becomes empty.
    list.resize(list.size() >= 2 ? list.size() - 2 : 0);
}

std::string TypeLine(const Location& location) {
    // A ground code beyond the names table is shown as unknown instead of indexing past it.
    const uint8_t ground =
        location.Ground() < kGroundCount ? location.Ground() : GroundCode::kUnknown;
    std::string line = Utf8ToCp1251("Тип локации: ") + Cp1251Lower(kGroundNames[ground]);
    // Flag texts are emitted by their summaryPlace from 0 upwards, not by table order; a row whose
    // place lies outside that range never appears.
    for (int8_t place = 0; place < static_cast<int8_t>(kLocationFlagCount); ++place) {
        for (const LocationFlagRow& row : kLocationFlags) {
            if (row.summaryPlace == place && location.Has(row.flag)) {
                line += Utf8ToCp1251(row.summaryText);
            }
        }
    }
    if (location.Radiation() > 0) {
        line += Utf8ToCp1251(", радиация " + std::to_string(location.Radiation()) + " ед.");
    }
    return line;
}

std::string RoadLine(uint8_t roadType) {
    switch (roadType) {
    case kRoadTypePath:
        return Utf8ToCp1251("Дорога: тропа");
    case kRoadTypeHighway:
        return Utf8ToCp1251("Дорога: шоссе");
    default:
        return Utf8ToCp1251("Дороги нет");
    }
}

std::string MonsterLine(const Location& location) {
    std::string list;
    // Kinds start at 1, so bit 0 of the mask is never read; bit k selects kMonsterNames[k].
    for (int kind = 1; kind <= kMonsterKindCount; ++kind) {
        if (location.Monsters() & (1u << kind)) {
            list += kMonsterNames[static_cast<size_t>(kind)];
            list += ", ";
        }
    }
    DropLastSeparator(list);
    // With no monsters the list is empty, yet the line still states the level.
    return Utf8ToCp1251("Монстры: ") + Cp1251Lower(list) + " " +
           std::to_string(location.MonsterLevel()) + Utf8ToCp1251("-го уровня");
}

std::string BuildingLine(const BuildingList& buildings) {
    std::string list;
    for (const Building& building : buildings) {
        list += Cp1251Lower(KindName(building));
        list += ' ';
        list += building.Name();
        list += ", ";
    }
    DropLastSeparator(list);
    const int n = buildings.Count();
    // BuildingsWord picks the noun form for the count, so 3 buildings read "здания".
    return Utf8ToCp1251("На локации ") + std::to_string(n) + " " + BuildingsWord(n) + ": " + list;
}

std::string UpdateLine(int days) {
    // Any other negative count falls through to the "days ago" text.
    if (days == -1) {
        return Utf8ToCp1251("Время обновления неизвестно.");
    }
    if (days == 0) {
        return Utf8ToCp1251("Обновлена сегодня.");
    }
    return Utf8ToCp1251("Обновлена " + std::to_string(days) + " дня(ей) назад.");
}

std::vector<std::string> SummaryLines(const Location& location, int days) {
    std::vector<std::string> lines;
    if (!location.Name().empty()) {
        lines.push_back(Utf8ToCp1251("Локация ") + location.Name());
    }
    lines.push_back(TypeLine(location));
    if (!location.Clan().empty()) {
        lines.push_back(Utf8ToCp1251("Принадлежит клану ") + location.Clan());
    }
    lines.push_back(RoadLine(location.RoadType()));
    lines.push_back(MonsterLine(location));
    if (location.Buildings().Count() > 0) {
        lines.push_back(BuildingLine(location.Buildings()));
    }
    lines.push_back(UpdateLine(days));
    return lines;
}

} // namespace

std::string BuildingsWord(int n) {
    // Only the count itself is tested, so 11, 21 and 22 all give "зданий".
    if (n == 1) {
        return Utf8ToCp1251("здание");
    }
    if (n >= 2 && n <= 4) {
        return Utf8ToCp1251("здания");
    }
    return Utf8ToCp1251("зданий");
}

std::vector<std::string> BuildSummary(const Location& location) {
    return SummaryLines(location, location.DaysSinceUpdate());
}

std::vector<std::string> BuildSummary(const Location& location, int64_t now) {
    return SummaryLines(location, location.DaysSinceUpdate(now));
}

} // namespace orvelle
