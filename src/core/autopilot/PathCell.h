#pragma once

#include <cstdint>

// What a wave search records for a cell it reached: how many steps from the start, and the
// direction of the step that reached it.
namespace orvelle {

struct PathCell {
    int32_t stepIndex = -1; // steps from the start; -1 while the cell has not been reached
    int32_t dir = 0;        // direction code of the step that reached the cell

    bool operator==(const PathCell&) const = default;
};

} // namespace orvelle
