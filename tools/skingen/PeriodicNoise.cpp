/*
 * Implements noise that tiles over the unit square. Hash wraps lattice coordinates modulo the
 * period before mixing them with the seed and the period, so lattice point period and point 0 get
 * the same value. Gradient builds Perlin-style noise from random gradient angles at lattice
 * corners. Fbm and Ridged sum octaves of it at doubling periods. Cellular places one jittered
 * point per lattice cell and finds the two nearest points.
 */
#include "skingen/PeriodicNoise.h"

#include "skingen/ArtMath.h"

#include <cmath>
#include <limits>

namespace orvelle::skingen {
namespace {

int Wrap(int i, int period) {
    const int m = i % period;
    return m < 0 ? m + period : m;
}

double Fade(double t) {
    // The quintic fade 6t^5 - 15t^4 + 10t^3 goes from 0 to 1 with zero first and second
    // derivatives at both ends, so the blend has no creases along lattice lines.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

std::uint32_t Mix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

} // namespace

std::uint32_t PeriodicNoise::Hash(int ix, int iy, int period) const {
    const auto x = static_cast<std::uint32_t>(Wrap(ix, period));
    const auto y = static_cast<std::uint32_t>(Wrap(iy, period));
    std::uint32_t h = Mix32(seed_ ^ 0x9e3779b9U);
    h = Mix32(h ^ (x * 0x85ebca6bU));
    h = Mix32(h ^ (y * 0xc2b2ae35U));
    // Mixing in the period gives each octave's lattice its own values, even where the wrapped
    // coordinates are the same.
    return Mix32(h ^ static_cast<std::uint32_t>(period) * 0x27d4eb2fU);
}

double PeriodicNoise::Random01(int ix, int iy, int period) const {
    // Dividing by the largest uint32 puts the result in 0..1, with both ends included.
    return Hash(ix, iy, period) / static_cast<double>(std::numeric_limits<std::uint32_t>::max());
}

double PeriodicNoise::Gradient(double x, double y, int period) const {
    const double fx = x * period;
    const double fy = y * period;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0;
    const double ty = fy - y0;
    auto dot = [&](int ix, int iy, double dx, double dy) {
        // Each corner's gradient is a unit vector at a random angle, dotted with the sample's
        // offset from that corner.
        const double angle = Random01(ix, iy, period) * kTwoPi;
        return std::cos(angle) * dx + std::sin(angle) * dy;
    };
    const double n00 = dot(x0, y0, tx, ty);
    const double n10 = dot(x0 + 1, y0, tx - 1.0, ty);
    const double n01 = dot(x0, y0 + 1, tx, ty - 1.0);
    const double n11 = dot(x0 + 1, y0 + 1, tx - 1.0, ty - 1.0);
    const double u = Fade(tx);
    const double v = Fade(ty);
    const double top = n00 + (n10 - n00) * u;
    const double bottom = n01 + (n11 - n01) * u;
    // Interpolated 2D gradient noise stays within about ±0.71, and the √2 factor stretches it to
    // about ±1.
    return (top + (bottom - top) * v) * std::numbers::sqrt2;
}

double PeriodicNoise::Fbm(double x, double y, int basePeriod, int octaves, double gain) const {
    double sum = 0.0;
    double norm = 0.0;
    double amplitude = 1.0;
    int period = basePeriod;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Gradient(x, y, period);
        norm += amplitude;
        amplitude *= gain;
        // The period doubles each octave: base 4 with 3 octaves uses 4, 8 and 16. Every period is
        // a whole number, so every octave still tiles.
        period *= 2;
    }
    // Summed octaves rarely reach their bound; stretch so the result uses most of -1..1.
    return std::clamp(sum / norm * 1.6, -1.0, 1.0);
}

double PeriodicNoise::Ridged(double x, double y, int basePeriod, int octaves, double gain) const {
    double sum = 0.0;
    double norm = 0.0;
    double amplitude = 1.0;
    int period = basePeriod;
    for (int i = 0; i < octaves; ++i) {
        const double n = 1.0 - std::abs(Gradient(x, y, period));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= gain;
        period *= 2;
    }
    // Each octave's (1 - |n|)² is near 1 where the noise crosses zero. Dividing by the summed
    // amplitudes keeps the weighted average near 0..1.
    return sum / norm;
}

PeriodicNoise::Cells PeriodicNoise::Cellular(double x, double y, int period, double jitter) const {
    const double fx = x * period;
    const double fy = y * period;
    const int cx = static_cast<int>(std::floor(fx));
    const int cy = static_cast<int>(std::floor(fy));
    // The 1e9 sentinels make the first point tested the nearest.
    Cells cells{1e9, 1e9, 0};
    // Searches the 5 x 5 block of cells around the sample's cell. Each point lies within jitter /
    // 2 of its cell centre on each axis.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int ix = cx + dx;
            const int iy = cy + dy;
            const std::uint32_t h = Hash(ix, iy, period);
            // The low and high 16 bits of the hash place the point at 0.5 ± jitter / 2 within its
            // cell, for example 0.1..0.9 for jitter 0.8.
            const double jx = ((h & 0xffffU) / 65535.0 - 0.5) * jitter + 0.5;
            const double jy = ((h >> 16) / 65535.0 - 0.5) * jitter + 0.5;
            const double d = std::hypot(ix + jx - fx, iy + jy - fy);
            if (d < cells.f1) {
                cells.f2 = cells.f1;
                cells.f1 = d;
                // The id is taken from a hash with a different period argument, so it is not tied
                // to the bits that set the point's jitter.
                cells.id = Hash(ix, iy, period * 7 + 3);
            } else if (d < cells.f2) {
                cells.f2 = d;
            }
        }
    }
    return cells;
}

} // namespace orvelle::skingen
