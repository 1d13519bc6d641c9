#include "skingen/RoadArt.h"

#include "skingen/ArtMath.h"
#include "skingen/PeriodicNoise.h"

#include <cmath>

namespace orvelle::skingen {
namespace {

// pixel(s, a, u, v): s along the strip (0 far end .. 1 centre), a the distance from the strip's
// middle line (0 middle .. 1 edge), (u, v) the same point in square texel units for noise.
template <typename PixelFn> QImage Paint(PixelFn pixel) {
    QImage image(kRoadLength, kRoadWidth, QImage::Format_RGB32);
    for (int y = 0; y < kRoadWidth; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double t = (y + 0.5) / kRoadWidth;
        const double a = std::abs(t - 0.5) * 2.0;
        // Noise is sampled on the mirrored half so both sides match.
        const double v = a * 0.5 * kRoadWidth / kRoadLength;
        for (int x = 0; x < kRoadLength; ++x) {
            const double s = (x + 0.5) / kRoadLength;
            line[x] = ToQRgb(pixel(s, a, s, v));
        }
    }
    return image;
}

QImage Highway() {
    const PeriodicNoise noise(901);
    const Rgb asphalt{76, 72, 68};
    const Rgb asphaltDark{52, 49, 46};
    const Rgb shoulder{30, 26, 22};
    const Rgb paint{226, 224, 214};
    const Rgb centre{240, 200, 70};
    return Paint([&](double s, double a, double u, double v) {
        const double stain = noise.Fbm(u, v, 8, 4);
        const double grit = noise.Gradient(u, v, 128);
        Rgb c = Mix(asphaltDark, asphalt, Clamp01(0.55 + 0.35 * stain + 0.25 * grit));
        // Edge lines inside a dark shoulder.
        c = Mix(c, paint, Smoothstep(0.66, 0.7, a) * Smoothstep(0.80, 0.76, a) * 0.7);
        c = Mix(c, shoulder, Smoothstep(0.86, 0.9, a));
        // Centre dashes: two per strip, ending in half gaps so strips join into an even rhythm.
        const double phase = std::abs(std::fmod(2.0 * s, 1.0) - 0.5);
        const double dash = Smoothstep(0.22, 0.19, phase) * Smoothstep(0.14, 0.1, a);
        c = Mix(c, centre, dash * (0.85 + 0.1 * grit));
        return c;
    });
}

QImage Trail() {
    const PeriodicNoise noise(902);
    const PeriodicNoise pebbles(903);
    const Rgb dirt{150, 116, 70};
    const Rgb worn{174, 140, 92};
    const Rgb edge{92, 70, 38};
    return Paint([&](double s, double a, double u, double v) {
        (void)s;
        const double lump = noise.Fbm(u, v, 6, 4);
        Rgb c = Mix(dirt, worn, Clamp01(0.5 + 0.4 * lump) * Smoothstep(0.7, 0.2, a));
        // Ragged, darker verges where the trail meets the ground around it.
        const double ragged = 0.72 + 0.12 * noise.Fbm(u + 0.3, v, 12, 3);
        c = Mix(c, edge, Smoothstep(ragged - 0.05, ragged + 0.08, a));
        const auto stone = pebbles.Cellular(u, v, 32, 0.9);
        if (stone.id % 3 == 0) {
            c = Mix(c, Rgb{196, 186, 166}, Smoothstep(0.22, 0.12, stone.f1) * 0.8);
        }
        c = Scale(c, 0.92 + 0.1 * noise.Gradient(u, v, 128));
        return c;
    });
}

} // namespace

QImage DrawRoad(Road road) {
    return road == Road::Highway ? Highway() : Trail();
}

} // namespace orvelle::skingen
