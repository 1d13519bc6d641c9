#include "model/Vocabulary.h"

#include "model/Building.h"

namespace orvelle {

namespace {

constexpr int KindCount = BuildingKind::Highest - BuildingKind::Lowest + 1;

constexpr std::array<std::string_view, KindCount> KindNames = {
    "\xD0\xF3\xE8\xED\xFB",                         // Руины
    "\xC7\xE4\xE0\xED\xE8\xE5",                     // Здание
    "\xCF\xE0\xEB\xE0\xF2\xEA\xE8",                 // Палатки
    "\xD2\xCF\xCA",                                 // ТПК
    "\xD8\xE0\xF5\xF2\xE0",                         // Шахта
    "\xCB\xE0\xE1\xEE\xF0\xE0\xF2\xEE\xF0\xE8\xFF", // Лаборатория
    "\xC7\xE0\xE2\xEE\xE4",                         // Завод
    "\xCF\xEE\xF0\xF2\xE0\xEB",                     // Портал
};

constexpr std::array<std::string_view, KindCount> KindTextures = {
    "b_ruins.png", "b_other.png",      "b_ranger.png",  "b_tpk.png",
    "b_mine.png",  "b_laboratory.png", "b_factory.png", "b_portal.png"};

constexpr int KindSlot(int kind) noexcept {
    return kind < BuildingKind::Lowest || kind > BuildingKind::Highest
               ? BuildingKind::Other - BuildingKind::Lowest
               : kind - BuildingKind::Lowest;
}

} // namespace

uint8_t GroundFromLetter(std::string_view letter) noexcept {
    for (uint8_t code = 0; code < GroundCount; ++code) {
        if (!GroundLetters[code].empty() && GroundLetters[code] == letter) {
            return code;
        }
    }
    return GroundCode::Unknown;
}

int8_t KindFromTypeCode(int32_t typeCode) noexcept {
    if (typeCode >= 161 && typeCode <= 202) {
        return BuildingKind::Ruins;
    }
    switch (typeCode) {
    case 19:
    case 20:
    case 21:
        return BuildingKind::Ranger;
    case 51:
        return BuildingKind::Tpk;
    case 17:
        return BuildingKind::Mine;
    case 10:
        return BuildingKind::Laboratory;
    case 12:
        return BuildingKind::Factory;
    case 11:
        return BuildingKind::Portal;
    default:
        return BuildingKind::Other;
    }
}

std::string_view KindName(int kind) noexcept {
    return KindNames[KindSlot(kind)];
}

std::string_view KindName(const Building& building) noexcept {
    return KindName(building.Kind());
}

std::string_view KindTexture(int kind) noexcept {
    return KindTextures[KindSlot(kind)];
}

} // namespace orvelle
