#pragma once

#include <functional>
#include <vector>

// A grid of values over one tile that wraps at its edges, used for relief shading of terrain.
namespace orvelle::skingen {

class HeightField {
public:
    HeightField(int width, int height);

    // Sets every cell from f(u, v), u and v being the cell centre in tile units (0..1).
    void Fill(const std::function<double(double, double)>& f);

    double At(int x, int y) const;
    double& At(int x, int y);

    // Brightness of the surface lit from the upper left, 1 where it is flat. `relief` turns
    // height differences between neighbouring cells into slopes.
    double Shade(int x, int y, double relief) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<double> values_;
};

} // namespace orvelle::skingen
