#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Comparison of Windows-1251 texts without regard to letter case, for finding texts in the map:
// each byte maps through one table to its folded form (capitals of both alphabets to small
// letters, "Ё" and "ё" to "е"), so that comparing costs a table lookup per byte.
namespace orvelle {

extern const std::array<unsigned char, 256> kCp1251Fold;

// The text with every byte folded.
std::string FoldCp1251(std::string_view text);

// Where the folded pattern first occurs in the text, the text's bytes folded as they are compared;
// npos when it does not occur. An empty pattern occurs at 0.
std::size_t FindFolded(std::string_view text, std::string_view foldedPattern) noexcept;

} // namespace orvelle
