#include "core/search/TextFold.h"

#include <utility>

namespace orvelle {
namespace {

constexpr std::array<unsigned char, 256> MakeFold() {
    std::array<unsigned char, 256> fold{};
    for (std::size_t b = 0; b < fold.size(); ++b) {
        fold[b] = static_cast<unsigned char>(b);
    }
    for (std::size_t b = 'A'; b <= 'Z'; ++b) {
        fold[b] = static_cast<unsigned char>(b + 0x20);
    }
    for (std::size_t b = 0xC0; b <= 0xDF; ++b) { // А..Я
        fold[b] = static_cast<unsigned char>(b + 0x20);
    }
    // The capitals of the other Cyrillic alphabets, as Cp1251Lower folds them.
    constexpr std::pair<unsigned char, unsigned char> kOtherCapitals[] = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
        {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
        {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
    };
    for (const auto& [capital, small] : kOtherCapitals) {
        fold[capital] = small;
    }
    // Russian texts write "е" for "ё" as often as not.
    fold[0xA8] = 0xE5; // Ё
    fold[0xB8] = 0xE5; // ё
    return fold;
}

} // namespace

constinit const std::array<unsigned char, 256> kCp1251Fold = MakeFold();

std::string FoldCp1251(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = static_cast<char>(kCp1251Fold[static_cast<unsigned char>(c)]);
    }
    return folded;
}

} // namespace orvelle
