#pragma once

#include <cstdint>

// Deterministic noise that repeats over the unit square, so every texture built from it tiles
// without a seam. Coordinates are in tile units: (0, 0) and (1, 1) are the same point.
namespace orvelle::skingen {

class PeriodicNoise {
public:
    explicit PeriodicNoise(std::uint32_t seed) : seed_(seed) {}

    // Gradient noise with `period` lattice cells across the tile; about -1..1.
    double Gradient(double x, double y, int period) const;

    // Octaves of gradient noise from `basePeriod` up, doubling the period and multiplying the
    // amplitude by `gain` at each step; about -1..1.
    double Fbm(double x, double y, int basePeriod, int octaves, double gain = 0.5) const;

    // Fbm of 1 - |noise|: sharp ridges where the noise crosses zero; about 0..1.
    double Ridged(double x, double y, int basePeriod, int octaves, double gain = 0.5) const;

    // Cellular noise over `period` x `period` jittered feature points: distances (in lattice
    // cells) to the nearest and second-nearest point and a random number owned by the nearest.
    struct Cells {
        double f1 = 0;
        double f2 = 0;
        std::uint32_t id = 0;
    };
    Cells Cellular(double x, double y, int period, double jitter = 0.8) const;

    // A random number for the lattice cell (ix, iy) of a lattice with `period` cells.
    std::uint32_t Hash(int ix, int iy, int period) const;

    // The same as a double in 0..1.
    double Random01(int ix, int iy, int period) const;

private:
    std::uint32_t seed_;
};

} // namespace orvelle::skingen
