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
inline constexpr uint8_t kWater = 0;
inline constexpr uint8_t kGrass = 1;
inline constexpr uint8_t kLoam = 2;
inline constexpr uint8_t kSnow = 3;
inline constexpr uint8_t kStone = 4;
inline constexpr uint8_t kSand = 5;
inline constexpr uint8_t kLava = 6;
inline constexpr uint8_t kUnknown = 7;
inline constexpr uint8_t kNotExists = 8;
} // namespace GroundCode

inline constexpr int kGroundCount = 9;

// Indexed by terrain code; codes 7 and 8 have no letter.
inline constexpr std::array<std::string_view, kGroundCount> kGroundLetters = {
    "E", "A", "B", "H", "G", "C", "F", "", ""};

inline constexpr std::array<std::string_view, kGroundCount> kGroundNames = {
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
inline constexpr std::array<std::string_view, kGroundCount> kGroundColorKeys = {
    "water", "grass", "loam", "snow", "stone", "sand", "lava", "unknown", "notexists"};

// Terrain textures of the skin; codes 7 and 8 have none.
inline constexpr std::array<std::string_view, kGroundCount> kGroundTextures = {
    "e.jpg", "a.jpg", "b.jpg", "h.jpg", "g.jpg", "c.jpg", "f.jpg", "", ""};

// The terrain code of a file letter: exact and case-sensitive; any other text is 7 (unknown).
uint8_t GroundFromLetter(std::string_view letter) noexcept;

// Road types, the RoadType of a location.
inline constexpr uint8_t kRoadTypeNone = 0;
inline constexpr uint8_t kRoadTypePath = 1; // trail
inline constexpr uint8_t kRoadTypeHighway = 2;

inline constexpr int kRoadTypeCount = 3;

// Captions of the road types in the location editor.
inline constexpr std::array<std::string_view, kRoadTypeCount> kRoadTypeNames = {
    "\xCD\xE5\xF2",         // Нет
    "\xD2\xF0\xEE\xEF\xE0", // Тропа
    "\xD8\xEE\xF1\xF1\xE5", // Шоссе
};

// Monster kinds 1..10; kind n is bit n of a location's Monsters. Index 0 is unused.
inline constexpr int kMonsterKindCount = 10;

inline constexpr std::array<std::string_view, kMonsterKindCount + 1> kMonsterCodes = {
    "", "mr", "ms", "mf", "mj", "me", "mc", "mo", "ma", "mn", "mq"};

inline constexpr std::array<std::string_view, kMonsterKindCount + 1> kMonsterNames = {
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
inline constexpr int kSignCount = 9;

inline constexpr std::array<std::string_view, kSignCount> kSignNames = {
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
inline constexpr std::array<std::string_view, kSignCount> kSignTextures = {
    "",          "sign1.png", "sign2.png", "sign3.png", "sign4.png",
    "sign5.png", "sign6.png", "sign7.png", "sign8.png"};

// Building kinds, the Kind of a building.
namespace BuildingKind {
inline constexpr int8_t kRuins = -2;
inline constexpr int8_t kOther = -1;
inline constexpr int8_t kRanger = 0;
inline constexpr int8_t kClanTeleport = 1;
inline constexpr int8_t kMine = 2;
inline constexpr int8_t kLaboratory = 3;
inline constexpr int8_t kFactory = 4;
inline constexpr int8_t kPortal = 5;
inline constexpr int8_t kLowest = kRuins;
inline constexpr int8_t kHighest = kPortal;
} // namespace BuildingKind

// The kind of a game building type number.
int8_t KindFromTypeCode(int32_t typeCode) noexcept;

// Display name of a kind; "Здание" for -1 and for any kind outside -2..5.
std::string_view KindName(int kind) noexcept;
std::string_view KindName(const Building& building) noexcept;

// Building texture of the skin for a kind; that of -1 for any kind outside -2..5.
std::string_view KindTexture(int kind) noexcept;

} // namespace orvelle
