#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Comparison of Windows-1251 texts without regard to letter case, for finding texts in the map:
// each byte maps through one table to its folded form (capitals of both alphabets to small
// letters, "Ё" and "ё" to "е"), so that comparing costs a table lookup per byte. FoldedPattern
// finds a folded query in texts.
namespace orvelle {

extern const std::array<unsigned char, 256> kCp1251Fold;

// The text with every byte folded.
std::string FoldCp1251(std::string_view text);

} // namespace orvelle
