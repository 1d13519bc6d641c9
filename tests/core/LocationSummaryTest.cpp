/*
 * Tests BuildSummary, which turns one Location and the current time into Cp1251 lines. The lines
 * cover an optional name, the type with flags and radiation, clan, road, monsters, buildings and
 * update age. The fixture owns a zone with no map, adds buildings by kind, and converts each line
 * to UTF-8 for comparison. BuildingsWord picks the noun form used for the building count.
 */
#include "core/view/LocationSummary.h"

#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// A fixed now keeps the update age independent of the clock.
constexpr int64_t kNow = 1700000000;

class LocationSummaryTest : public testing::Test {
protected:
    Zone zone_{nullptr};
    // zone_ is declared first, so it already exists when this reference is taken from it.
    Location& location_ = *zone_.LocationAt(3, -4);

    std::vector<std::string> Lines() {
        std::vector<std::string> utf8;
        for (const std::string& line : BuildSummary(location_, kNow)) {
            utf8.push_back(Cp1251ToUtf8(line));
        }
        return utf8;
    }

    void AddBuilding(int8_t kind, const char* name) {
        auto building = std::make_unique<Building>(kind, 0);
        building->SetName(Utf8ToCp1251(name));
        location_.MutableBuildings().Add(std::move(building));
    }
};

} // namespace

// A location with no data gets no name, clan or buildings line, only these four lines.
TEST_F(LocationSummaryTest, BareWaterGivesFourLines) {
    const std::vector<std::string> expected = {
        "Тип локации: море/вода",
        "Дороги нет",
        "Монстры:  0-го уровня",
        "Время обновления неизвестно.",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(LocationSummaryTest, EveryLineInItsOrderAndWording) {
    location_.SetName(Utf8ToCp1251("Старый Форт"));
    location_.SetGround(GroundCode::kSand);
    // Set against the order in which the flags are listed.
    location_.Set(LocationFlag::ExportMark, true);
    location_.Set(LocationFlag::Locked, true);
    location_.Set(LocationFlag::Unique, true);
    location_.Set(LocationFlag::Quest, true);
    location_.Set(LocationFlag::Dome, true);
    location_.SetRadiation(15);
    location_.SetClan(Utf8ToCp1251("Волки"));
    location_.SetRoadType(kRoadTypeHighway);
    // Three monster bits set give three names, listed in the summary.
    location_.SetMonsters((1u << 1) | (1u << 4) | (1u << 10));
    location_.SetMonsterLevel(12);
    AddBuilding(BuildingKind::kPortal, "Врата Юга");
    AddBuilding(BuildingKind::kOther, "");
    AddBuilding(BuildingKind::kClanTeleport, "ТПК Волков");
    // Three days and five seconds before kNow counts as three whole days.
    location_.SetUpdated(static_cast<int32_t>(kNow - 3 * 86400 - 5));

    const std::vector<std::string> expected = {
        "Локация Старый Форт",
        "Тип локации: песок, под куполом, квестовая, уникальная, прохода нет, помечена на "
        "экспорт, радиация 15 ед.",
        "Принадлежит клану Волки",
        "Дорога: шоссе",
        "Монстры: крысы, ведьмин студень, сквады 12-го уровня",
        "На локации 3 здания: портал Врата Юга, здание , тпк ТПК Волков",
        "Обновлена 3 дня(ей) назад.",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(LocationSummaryTest, RadiationAtOrBelowZeroAddsNothing) {
    location_.SetRoadType(kRoadTypePath);
    // Radiation 0 and -3 both leave the type line without a radiation part.
    for (int16_t radiation : {0, -3}) {
        location_.SetRadiation(radiation);
        EXPECT_EQ(Lines()[0], "Тип локации: море/вода") << radiation;
        EXPECT_EQ(Lines()[1], "Дорога: тропа");
    }
}

TEST_F(LocationSummaryTest, UpdateAgeCountsWholeDays) {
    struct Case {
        int64_t age;
        const char* line;
    };
    // Ages below 86400 seconds read as today. A time two days in the future still reads 2 days, so
    // the day count ignores the sign.
    const Case cases[] = {
        {23 * 3600, "Обновлена сегодня."},
        {86399, "Обновлена сегодня."},
        {86400, "Обновлена 1 дня(ей) назад."},
        {-2 * 86400, "Обновлена 2 дня(ей) назад."},
    };
    for (const Case& c : cases) {
        location_.SetUpdated(static_cast<int32_t>(kNow - c.age));
        EXPECT_EQ(Lines().back(), c.line) << c.age;
    }
}

TEST(LocationSummary, BuildingsWordFollowsTheCount) {
    struct Case {
        int n;
        const char* word;
    };
    // 1 takes the singular, 2 and 4 one plural form, and 5, 11, 21, 0 and -1 the other. The case
    // of 21 shows the form is not chosen by the last digit.
    const Case cases[] = {{1, "здание"},  {2, "здания"},  {4, "здания"}, {5, "зданий"},
                          {11, "зданий"}, {21, "зданий"}, {0, "зданий"}, {-1, "зданий"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(BuildingsWord(c.n)), c.word) << c.n;
    }
}

TEST_F(LocationSummaryTest, OneAndFiveBuildingsPickTheirWord) {
    AddBuilding(BuildingKind::kMine, "Шахта №1");
    EXPECT_EQ(Lines()[3], "На локации 1 здание: шахта Шахта №1");
    for (int i = 0; i < 4; ++i) {
        AddBuilding(BuildingKind::kRuins, "");
    }
    // Buildings with empty names still print their kind followed by a space.
    EXPECT_EQ(Lines()[3], "На локации 5 зданий: шахта Шахта №1, руины , руины , руины , руины ");
}
