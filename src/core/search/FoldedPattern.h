#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A folded query made ready to be found in many texts, each in time linear in the text's length
// whatever the pattern (a Knuth-Morris-Pratt matcher over the folded bytes), so that a pasted
// query of thousands of letters costs no more per text than a short one. Built once per search.
namespace orvelle {

class FoldedPattern {
public:
    // The pattern's bytes folded already (FoldCp1251).
    explicit FoldedPattern(std::string_view folded);

    // Where the pattern first occurs in the text, the text's bytes folded as they are compared;
    // npos when it does not occur. An empty pattern occurs at 0.
    std::size_t Find(std::string_view text) const noexcept;

    std::size_t Size() const noexcept { return pattern_.size(); }

private:
    std::string pattern_;
    // For each prefix length k + 1, the length of its longest proper prefix that is also its
    // suffix: where a partial match goes on after a mismatch.
    std::vector<std::size_t> border_;
};

} // namespace orvelle
