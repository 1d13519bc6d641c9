/*
 * Lookups from game codes to building kinds, terrain codes and kind display data. The kind tables
 * are indexed by kind minus the lowest kind, and KindSlot maps any kind outside -2..5 to the slot
 * of kind -1, so name and texture lookups stay inside the tables.
 */
#include "core/model/Vocabulary.h"

#include "core/model/Building.h"

namespace orvelle {

namespace {

// Kinds -2..5 give 8 slots, slot 0 holding kind -2.
constexpr int kKindCount = BuildingKind::kHighest - BuildingKind::kLowest + 1;

constexpr std::array<std::string_view, kKindCount> kKindNames = {
    "\xD0\xF3\xE8\xED\xFB",                         // Руины
    "\xC7\xE4\xE0\xED\xE8\xE5",                     // Здание
    "\xCF\xE0\xEB\xE0\xF2\xEA\xE8",                 // Палатки
    "\xD2\xCF\xCA",                                 // ТПК
    "\xD8\xE0\xF5\xF2\xE0",                         // Шахта
    "\xCB\xE0\xE1\xEE\xF0\xE0\xF2\xEE\xF0\xE8\xFF", // Лаборатория
    "\xC7\xE0\xE2\xEE\xE4",                         // Завод
    "\xCF\xEE\xF0\xF2\xE0\xEB",                     // Портал
};

// Same slot order as the names.
constexpr std::array<std::string_view, kKindCount> kKindTextures = {
    "b_ruins.png", "b_other.png",      "b_ranger.png",  "b_tpk.png",
    "b_mine.png",  "b_laboratory.png", "b_factory.png", "b_portal.png"};

// Example: kind 3 is slot 5; kind 9 or -7 falls to slot 1, that of kind -1.
constexpr int KindSlot(int kind) noexcept {
    return kind < BuildingKind::kLowest || kind > BuildingKind::kHighest
               ? BuildingKind::kOther - BuildingKind::kLowest
               : kind - BuildingKind::kLowest;
}

} // namespace

uint8_t GroundFromLetter(std::string_view letter) noexcept {
    for (uint8_t code = 0; code < kGroundCount; ++code) {
        // Codes without a letter are skipped, so they are never matched by an empty string.
        if (!kGroundLetters[code].empty() && kGroundLetters[code] == letter) {
            return code;
        }
    }
    return GroundCode::kUnknown;
}

int8_t KindFromTypeCode(int32_t typeCode) noexcept {
    // The range is checked first; any code not named below, negatives included, is kOther.
    if (typeCode >= 161 && typeCode <= 202) {
        return BuildingKind::kRuins;
    }
    switch (typeCode) {
    case 19:
    case 20:
    case 21:
        return BuildingKind::kRanger;
    case 51:
        return BuildingKind::kClanTeleport;
    case 17:
        return BuildingKind::kMine;
    case 10:
        return BuildingKind::kLaboratory;
    case 12:
        return BuildingKind::kFactory;
    case 11:
        return BuildingKind::kPortal;
    default:
        return BuildingKind::kOther;
    }
}

std::string_view KindName(int kind) noexcept {
    return kKindNames[KindSlot(kind)];
}

// Goes through the int overload, so a building whose kind is out of range also gets the name of
// kind -1.
std::string_view KindName(const Building& building) noexcept {
    return KindName(building.Kind());
}

std::string_view KindTexture(int kind) noexcept {
    return kKindTextures[KindSlot(kind)];
}

} // namespace orvelle
