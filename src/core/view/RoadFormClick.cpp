/*
 * Maps a click in a w by h road form to the bit mask of directions it selects.
 */
#include "core/view/RoadFormClick.h"

namespace orvelle {

uint8_t RoadFormBitsAt(int w, int h, int x, int y) {
    // One tenth of the width serves both axes: with w 100 and h 80, a is 10 around the centre (50,
    // 40).
    const int a = static_cast<int>(w * 0.1);
    const int cx = w / 2;
    const int cy = h / 2;
    const bool left = x <= cx - a;
    const bool right = x >= cx + a;
    const bool column = x >= cx - a && x <= cx + a;
    const bool top = y <= cy - a;
    const bool bottom = y >= cy + a;
    const bool row = y >= cy - a && y <= cy + a;
    // Bit 0 is top-left, then clockwise; the centre gives 0, and a click on a band edge such as
    // (60, 30) sets bits 1, 2 and 3.
    const bool held[8] = {left && top,     column && top,    right && top,   right && row,
                          right && bottom, column && bottom, left && bottom, left && row};
    uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (held[bit]) {
            bits = static_cast<uint8_t>(bits | (1u << bit));
        }
    }
    return bits;
}

} // namespace orvelle
