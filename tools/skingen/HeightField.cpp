/*
 * Stores a grid of heights that wraps at its edges. Fill samples a function at the cell centres,
 * and both At overloads take their indices modulo the grid size. Shade lights each cell from
 * central differences of its four neighbours, which wrap across the tile edges.
 */
#include "skingen/HeightField.h"

#include <algorithm>
#include <cmath>

namespace orvelle::skingen {

HeightField::HeightField(int width, int height)
    : width_(width), height_(height), values_(static_cast<size_t>(width) * height, 0.0) {}

void HeightField::Fill(const std::function<double(double, double)>& f) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            At(x, y) = f((x + 0.5) / width_, (y + 0.5) / height_);
        }
    }
}

double HeightField::At(int x, int y) const {
    // The double modulo maps negative indices back into range: x -1 with width 64 gives 63.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return values_[static_cast<size_t>(y) * width_ + x];
}

double& HeightField::At(int x, int y) {
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return values_[static_cast<size_t>(y) * width_ + x];
}

double HeightField::Shade(int x, int y, double relief) const {
    // These are central differences. For example, heights 0 and 1 on either side in x with relief
    // 2 give dx 1.
    const double dx = (At(x + 1, y) - At(x - 1, y)) * 0.5 * relief;
    const double dy = (At(x, y + 1) - At(x, y - 1)) * 0.5 * relief;
    // Normal of the surface z = h(x, y), image y pointing down; light from the upper left.
    const double nx = -dx;
    const double ny = -dy;
    const double nz = 1.0;
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double lx = -0.55;
    const double ly = -0.55;
    const double lz = 0.63;
    const double dot = (nx * lx + ny * ly + nz * lz) / nl;
    // The light vector has length of about 1, so flat ground gives 0.63, and dividing by lz turns
    // that into 1. A slope rising to the right (dx 1, dy 0) faces the light and gives 0.834 /
    // 0.63, about 1.32. Faces turned away are clamped to 0.
    return std::max(dot, 0.0) / lz;
}

} // namespace orvelle::skingen
