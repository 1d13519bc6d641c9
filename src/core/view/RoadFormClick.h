#pragma once

#include <cstdint>

// Which road-form bits a click on the small road-form widget of the location editor inverts.
namespace orvelle {

// The bits (bit 0 towards X - 1, Y - 1, clockwise to bit 7 towards X - 1, Y) whose column and
// row bands both hold the click (x, y) on a widget of w x h pixels. The bands are a tenth of the
// width either side of the centre lines and overlap on their edges, so a click on an edge line
// can hold several bits and a click in the middle square none.
uint8_t RoadFormBitsAt(int w, int h, int x, int y);

} // namespace orvelle
