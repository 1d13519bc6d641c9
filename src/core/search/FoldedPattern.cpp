#include "core/search/FoldedPattern.h"

#include "core/search/TextFold.h"

namespace orvelle {

FoldedPattern::FoldedPattern(std::string_view folded) : pattern_(folded), border_(folded.size()) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < pattern_.size(); ++i) {
        while (k > 0 && pattern_[i] != pattern_[k]) {
            k = border_[k - 1];
        }
        if (pattern_[i] == pattern_[k]) {
            ++k;
        }
        border_[i] = k;
    }
}

std::size_t FoldedPattern::Find(std::string_view text) const noexcept {
    const std::size_t m = pattern_.size();
    const std::size_t n = text.size();
    if (m == 0) {
        return 0;
    }
    if (n < m) {
        return std::string_view::npos;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(pattern_.data());
    const unsigned char first = p[0];
    const std::size_t lastStart = n - m;
    std::size_t matched = 0;
    std::size_t i = 0;
    while (true) {
        if (matched == 0) {
            // Most bytes of a text cannot start the pattern: skip them in a tight loop.
            while (i <= lastStart && kCp1251Fold[t[i]] != first) {
                ++i;
            }
            if (i > lastStart) {
                return std::string_view::npos;
            }
            matched = 1;
            ++i;
        } else {
            // Each byte moves the match on or makes it shorter, so the whole text costs at most
            // twice its length in steps.
            const unsigned char c = kCp1251Fold[t[i]];
            while (matched > 0 && p[matched] != c) {
                matched = border_[matched - 1];
            }
            if (p[matched] == c) {
                ++matched;
            }
            ++i;
        }
        if (matched == m) {
            return i - m;
        }
        if (i == n) {
            return std::string_view::npos;
        }
    }
}

} // namespace orvelle
