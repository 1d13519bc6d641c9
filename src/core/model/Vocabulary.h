#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// What the small codes of the model mean: terrain, road types, monster kinds, signs and building
// kinds, with their file letters and attribute names, the display names (Windows-1251 bytes) and
// the skin resources named after them. The tables are constants; the functions are pure.
namespace orvelle {

class Building;

// Terrain codes, the Ground of a location.
namespace GroundCode {
inline constexpr uint8_t Water = 0;
inline constexpr uint8_t Grass = 1;
inline constexpr uint8_t Loam = 2;
inline constexpr uint8_t Snow = 3;
inline constexpr uint8_t Stone = 4;
inline constexpr uint8_t Sand = 5;
inline constexpr uint8_t Lava = 6;
inline constexpr uint8_t Unknown = 7;
inline constexpr uint8_t NotExists = 8;
} // namespace GroundCode

inline constexpr int GroundCount = 9;

// Indexed by terrain code; codes 7 and 8 have no letter.
inline constexpr std::array<std::string_view, GroundCount> GroundLetters = {"E", "A", "B", "H", "G",
                                                                            "C", "F", "",  ""};

inline constexpr std::array<std::string_view, GroundCount> GroundNames = {
    "\xCC\xEE\xF0\xE5/\xE2\xEE\xE4\xE0",                // Море/вода
    "\xD2\xF0\xE0\xE2\xE0",                             // Трава
    "\xC3\xEB\xE8\xED\xE0",                             // Глина
    "\xD1\xED\xE5\xE3",                                 // Снег
    "\xC3\xEE\xF0\xFB",                                 // Горы
    "\xCF\xE5\xF1\xEE\xEA",                             // Песок
    "\xCB\xE0\xE2\xE0",                                 // Лава
    "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xEE",         // Неизвестно
    "\xCD\xE5\xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2", // Несуществует
};

// Keys of the skin's "ground-colors" section.
inline constexpr std::array<std::string_view, GroundCount> GroundColorKeys = {
    "water", "grass", "loam", "snow", "stone", "sand", "lava", "unknown", "notexists"};

// Terrain textures of the skin; codes 7 and 8 have none.
inline constexpr std::array<std::string_view, GroundCount> GroundTextures = {
    "e.jpg", "a.jpg", "b.jpg", "h.jpg", "g.jpg", "c.jpg", "f.jpg", "", ""};

// The terrain code of a file letter: exact and case-sensitive; any other text is 7 (unknown).
uint8_t GroundFromLetter(std::string_view letter) noexcept;

// Road types, the RoadType of a location.
inline constexpr uint8_t RoadTypeNone = 0;
inline constexpr uint8_t RoadTypePath = 1; // trail
inline constexpr uint8_t RoadTypeHighway = 2;

inline constexpr int RoadTypeCount = 3;

// Captions of the road types in the location editor.
inline constexpr std::array<std::string_view, RoadTypeCount> RoadTypeNames = {
    "\xCD\xE5\xF2",         // Нет
    "\xD2\xF0\xEE\xEF\xE0", // Тропа
    "\xD8\xEE\xF1\xF1\xE5", // Шоссе
};

// Monster kinds 1..10; kind n is bit n of a location's Monsters. Index 0 is unused.
inline constexpr int MonsterKindCount = 10;

inline constexpr std::array<std::string_view, MonsterKindCount + 1> MonsterCodes = {
    "", "mr", "ms", "mf", "mj", "me", "mc", "mo", "ma", "mn", "mq"};

inline constexpr std::array<std::string_view, MonsterKindCount + 1> MonsterNames = {
    "",
    "\xCA\xF0\xFB\xF1\xFB",                                      // Крысы
    "\xD1\xF2\xE8\xF7\xE8",                                      // Стичи
    "\xC2\xE6\xE8\xEA\xE8",                                      // Вжики
    "\xC2\xE5\xE4\xFC\xEC\xE8\xED \xF1\xF2\xF3\xE4\xE5\xED\xFC", // Ведьмин студень
    "\xDD\xF0\xE3\xEE",                                          // Эрго
    "\xCE\xE4\xE5\xF0\xE6\xE8\xEC\xFB\xE5",                      // Одержимые
    "\xD1\xEA\xEE\xF0\xEF\xE8\xEE\xED\xFB",                      // Скорпионы
    "\xCC\xF3\xF0\xE0\xE2\xFC\xE8",                              // Муравьи
    "\xD0\xE5\xE9\xED\xE4\xE6\xE5\xF0\xFB",                      // Рейнджеры
    "\xD1\xEA\xE2\xE0\xE4\xFB",                                  // Сквады
};

// Marker signs 0..8; 0 is none.
inline constexpr int SignCount = 9;

inline constexpr std::array<std::string_view, SignCount> SignNames = {
    "- \xED\xE5\xF2 -",                     // - нет -
    "\xE8\xE7\xE1\xF0\xE0\xED\xED\xE0\xFF", // избранная
    "\xEA\xEB\xE0\xF1\xF1\xED\xE0\xFF",     // классная
    "\xE2\xED\xE8\xEC\xE0\xED\xE8\xE5",     // внимание
    "\xE4\xEE\xF1\xF2\xEE\xE9\xED\xEE",     // достойно
    "\xEF\xEB\xFE\xF1",                     // плюс
    "\xEF\xEE\xEC\xE5\xF2\xE8\xF2\xFC",     // пометить
    "\xF1\xF2\xEE\xEF",                     // стоп
    "\xEE\xF2\xEC\xE5\xED\xE0",             // отмена
};

// Sign textures of the skin; sign 0 has none.
inline constexpr std::array<std::string_view, SignCount> SignTextures = {
    "",          "sign1.png", "sign2.png", "sign3.png", "sign4.png",
    "sign5.png", "sign6.png", "sign7.png", "sign8.png"};

// Building kinds, the Kind of a building.
namespace BuildingKind {
inline constexpr int8_t Ruins = -2;
inline constexpr int8_t Other = -1;
inline constexpr int8_t Ranger = 0;
inline constexpr int8_t Tpk = 1;
inline constexpr int8_t Mine = 2;
inline constexpr int8_t Laboratory = 3;
inline constexpr int8_t Factory = 4;
inline constexpr int8_t Portal = 5;
inline constexpr int8_t Lowest = Ruins;
inline constexpr int8_t Highest = Portal;
} // namespace BuildingKind

// The kind of a game building type number.
int8_t KindFromTypeCode(int32_t typeCode) noexcept;

// Display name of a kind; "Здание" for -1 and for any kind outside -2..5.
std::string_view KindName(int kind) noexcept;
std::string_view KindName(const Building& building) noexcept;

// Building texture of the skin for a kind; that of -1 for any kind outside -2..5.
std::string_view KindTexture(int kind) noexcept;

} // namespace orvelle
