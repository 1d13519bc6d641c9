#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A cell of a search grid, a route as a run of such cells, and the eight steps between them.
namespace orvelle {

// A cell of a search grid: X is the column, Y the row, both from 0.
struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const GridPoint&) const = default;
};

// The cells of a route, start first and target last, each a neighbour of the one before.
// Empty when the target cannot be reached.
using GridRoute = std::vector<GridPoint>;

// Direction codes 0..7 run clockwise from "up"; code d steps by (kDirDx[d], kDirDy[d]).
inline constexpr std::array<int32_t, 8> kDirDx = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr std::array<int32_t, 8> kDirDy = {-1, -1, 0, 1, 1, 1, 0, -1};
// The order in which a reached cell offers its neighbours: straight steps before diagonals.
// It decides between equally cheap routes.
inline constexpr std::array<int32_t, 8> kExpandOrder = {0, 2, 4, 6, 1, 3, 5, 7};

} // namespace orvelle
