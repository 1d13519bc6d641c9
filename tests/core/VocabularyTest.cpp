/*
 * Checks the fixed name tables and lookups of the model vocabulary. Each Windows-1251 table is
 * converted to UTF-8 by a local helper and compared in full with the expected text. Ground letters
 * must map to codes exactly and case-sensitively, and type codes must map to building kinds. Kinds
 * without a name of their own must fall back to the generic building name and texture, and the
 * monster code table must match the eleven monster names in size.
 */
#include "core/model/Vocabulary.h"

#include "core/model/Building.h"
#include "core/model/Cp1251.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

// Converts every entry in order, so a whole table is checked by one comparison and a failure
// prints both vectors as readable text.
std::vector<std::string> ToUtf8(std::span<const std::string_view> names) {
    std::vector<std::string> result;
    for (std::string_view name : names) {
        result.push_back(Cp1251ToUtf8(name));
    }
    return result;
}

} // namespace

TEST(Vocabulary, DisplayNamesAreWindows1251) {
    EXPECT_EQ(ToUtf8(kGroundNames),
              (std::vector<std::string>{"Море/вода", "Трава", "Глина", "Снег", "Горы", "Песок",
                                        "Лава", "Неизвестно", "Несуществует"}));
    EXPECT_EQ(ToUtf8(kRoadTypeNames), (std::vector<std::string>{"Нет", "Тропа", "Шоссе"}));
    EXPECT_EQ(
        ToUtf8(kMonsterNames),
        (std::vector<std::string>{"", "Крысы", "Стичи", "Вжики", "Ведьмин студень", "Эрго",
                                  "Одержимые", "Скорпионы", "Муравьи", "Рейнджеры", "Сквады"}));
    EXPECT_EQ(ToUtf8(kSignNames),
              (std::vector<std::string>{"- нет -", "избранная", "классная", "внимание", "достойно",
                                        "плюс", "пометить", "стоп", "отмена"}));
    std::vector<std::string> kinds;
    // Kinds -2 through 5 give the eight names in order. Kind -1 yields the generic building name,
    // the same one the fallback test below expects.
    for (int kind = -2; kind <= 5; ++kind) {
        kinds.push_back(Cp1251ToUtf8(KindName(kind)));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Руины", "Здание", "Палатки", "ТПК", "Шахта",
                                               "Лаборатория", "Завод", "Портал"}));
}

TEST(Vocabulary, GroundFromLetterIsExactAndCaseSensitive) {
    struct Case {
        std::string_view letter;
        int code;
    };
    // Only the seven single uppercase letters give codes 0 to 6. Lowercase, empty, doubled, padded
    // or unknown letters all give 7.
    const Case cases[] = {{"E", 0}, {"A", 1}, {"B", 2},  {"H", 3}, {"G", 4},  {"C", 5},  {"F", 6},
                          {"e", 7}, {"", 7},  {"EE", 7}, {"D", 7}, {" E", 7}, {"E ", 7}, {"\0", 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(GroundFromLetter(c.letter), c.code) << "'" << c.letter << "'";
    }
    // Round trip: every letter in the table reads back as the code it is stored under.
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(GroundFromLetter(kGroundLetters[code]), code);
    }
    EXPECT_EQ(kGroundLetters[8], ""); // code 8 is written without a letter and reads back as 7
}

TEST(Vocabulary, KindFromTypeCode) {
    struct Case {
        int32_t typeCode;
        int kind;
    };
    // Only the listed codes map to a kind. Everything else maps to -1, including zero, negative
    // codes and both int32 limits. Three separate codes share kind -2.
    const Case cases[] = {
        {9, -1},         {13, -1},  {16, -1},  {18, -1},  {22, -1},  {50, -1},
        {52, -1},        {160, -1}, {203, -1}, {0, -1},   {-11, -1}, {INT32_MIN, -1},
        {INT32_MAX, -1}, {161, -2}, {202, -2}, {180, -2}, {19, 0},   {20, 0},
        {21, 0},         {51, 1},   {17, 2},   {10, 3},   {12, 4},   {11, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindFromTypeCode(c.typeCode), c.kind) << c.typeCode;
    }
}

TEST(Vocabulary, KindNameFallsBackToTheGenericBuilding) {
    const std::string building = "\xC7\xE4\xE0\xED\xE8\xE5"; // Здание
    // Kinds outside -2..5, and also -1, give the generic name and the b_other.png texture. -1 is
    // named but has no texture of its own.
    for (int8_t kind : {int8_t{6}, int8_t{-3}, int8_t{127}, int8_t{-128}, int8_t{-1}}) {
        EXPECT_EQ(KindName(Building(kind, 0)), building) << int(kind);
        EXPECT_EQ(KindTexture(kind), "b_other.png");
    }
    // The Building overload agrees with the int overload, and the second constructor argument has
    // no effect on the name.
    EXPECT_EQ(KindName(Building(BuildingKind::kPortal, 11)), KindName(5));
    EXPECT_EQ(KindTexture(BuildingKind::kRuins), "b_ruins.png");
}

TEST(Vocabulary, MonsterCodesFollowTheKinds) {
    // Index 0 lines up with the empty first monster name, and the size of 11 matches the eleven
    // names checked above.
    EXPECT_EQ(kMonsterCodes[1], "mr");
    EXPECT_EQ(kMonsterCodes[10], "mq");
    EXPECT_EQ(kMonsterCodes.size(), 11u);
}
