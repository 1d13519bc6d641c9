/*
 * Draws seven seamless square ground tiles, one per terrain, each from fixed noise seeds, so every
 * run gives the same pixels. Each generator first fills a HeightField from periodic noise, sine
 * trains or cell patterns, then calls Paint, which asks a per-pixel lambda for a colour. The
 * lambda mixes a few fixed colours using noise, the height field's Shade at that pixel, and Grain.
 * Wave frequencies are whole numbers, so each sine repeats exactly across the tile edge.
 * DrawTerrain is the only entry point and picks the generator.
 */
#include "skingen/TerrainArt.h"

#include "skingen/ArtMath.h"
#include "skingen/HeightField.h"
#include "skingen/PeriodicNoise.h"

#include <cmath>

namespace orvelle::skingen {
namespace {

constexpr int kN = kTerrainSize;

// Passes each pixel both as integer x, y and as its centre in tile units: x = 0 gives u = 0.5/256
// and x = 255 gives u = 255.5/256, so u and v never reach 0 or 1. Format_RGB32 stores one QRgb per
// pixel, so each scan line can be written as a QRgb array.
template <typename PixelFn> QImage Paint(PixelFn pixel) {
    QImage image(kN, kN, QImage::Format_RGB32);
    for (int y = 0; y < kN; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kN; ++x) {
            line[x] = ToQRgb(pixel(x, y, (x + 0.5) / kN, (y + 0.5) / kN));
        }
    }
    return image;
}

// Fine grain that keeps flat areas from looking plastic at the largest scales.
double Grain(const PeriodicNoise& noise, int x, int y) {
    // Subtracting 0.5 from Random01 moves the grain towards zero. Each terrain scales it by its
    // own strength, from 3 for water up to 12 for sand, before adding it to the colour.
    return noise.Random01(x, y, kN) - 0.5;
}

QImage Water() {
    const PeriodicNoise noise(101);
    // Wavelets: several warped sine trains in different directions, lit as a surface.
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        // Each train has integer multipliers on u and v, so it returns to the same phase at u + 1
        // and v + 1 and the tile wraps. The Fbm term bends the crests.
        const double w1 = std::sin(kTwoPi * (5 * u + 8 * v) + 2.5 * noise.Fbm(u, v, 2, 3));
        const double w2 = std::sin(kTwoPi * (-7 * u + 6 * v) + 2.5 * noise.Fbm(v, u + 0.3, 2, 3));
        const double w3 = std::sin(kTwoPi * (11 * u + 3 * v) + 3.0 * noise.Fbm(u + 0.6, v, 3, 3));
        // The three trains are weighted 0.4 + 0.35 + 0.25 = 1.0, and fine noise is added on top.
        return 0.4 * w1 + 0.35 * w2 + 0.25 * w3 + 0.3 * noise.Fbm(u, v, 8, 3);
    });
    const Rgb deep{28, 72, 150};
    const Rgb shallow{54, 106, 186};
    const Rgb glint{170, 205, 245};
    return Paint([&](int x, int y, double u, double v) {
        const double depth = 0.5 + 0.5 * noise.Fbm(u + 0.37, v + 0.11, 2, 4);
        const double shade = height.Shade(x, y, 3.0);
        Rgb c = Mix(deep, shallow, depth);
        c = Scale(c, 0.84 + 0.2 * shade);
        // The glint starts only where shade passes 1.15 and reaches its full 40% at 1.35, so only
        // the brightest slopes sparkle.
        c = Mix(c, glint, 0.4 * Smoothstep(1.15, 1.35, shade));
        return Add(c, Scale(Rgb{1, 1, 1}, 3.0 * Grain(noise, x, y)));
    });
}

QImage Grass() {
    const PeriodicNoise noise(202);
    const PeriodicNoise tufts(203);
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        // A smaller f1 gives a higher tuft, so the raised clumps sit at the cell centres.
        const auto tuft = tufts.Cellular(u, v, 20, 0.9);
        return 0.5 * noise.Fbm(u, v, 8, 3) + 0.5 * Clamp01(0.9 - tuft.f1) +
               0.2 * noise.Gradient(u, v, 128);
    });
    const Rgb dark{50, 64, 14};
    const Rgb light{116, 128, 34};
    const Rgb dry{132, 124, 50};
    return Paint([&](int x, int y, double u, double v) {
        const double patches = noise.Fbm(u + 0.5, v + 0.25, 2, 3);
        const double blades = noise.Gradient(u, v, 128) * 0.6 + noise.Gradient(v, u, 64) * 0.4;
        Rgb c = Mix(dark, light, Clamp01(0.52 + 0.3 * patches + 0.22 * blades));
        c = Mix(c, dry, Clamp01(noise.Fbm(u, v, 3, 3) - 0.3) * 0.8);
        c = Scale(c, 0.78 + 0.24 * height.Shade(x, y, 8.0));
        // A few small flowers, too small to matter once the tile is shrunk.
        const auto flower = tufts.Cellular(u + 0.013, v + 0.021, 10, 0.9);
        // Only cells whose id is a multiple of 6 get a flower. The flower covers the part of the
        // cell within 0.08 of its point.
        if (flower.id % 6 == 0 && flower.f1 < 0.08) {
            // The Smoothstep edges are reversed, so the yellow grows as f1 falls from 0.08 to
            // 0.03.
            c = Mix(c, Rgb{236, 222, 96}, Smoothstep(0.08, 0.03, flower.f1));
        }
        return Add(c, Scale(Rgb{1, 1, 1}, 6.0 * Grain(noise, x, y)));
    });
}

QImage Loam() {
    const PeriodicNoise noise(303);
    const PeriodicNoise cracks(304);
    const PeriodicNoise fine(305);
    // Fill and Paint both call this, so the recessed height and the dark gap colour always fall on
    // the same crack lines. It is computed twice per pixel.
    auto crackAt = [&](double u, double v) {
        const double wu = u + 0.025 * noise.Fbm(u, v, 4, 3);
        const double wv = v + 0.025 * noise.Fbm(v + 0.3, u, 4, 3);
        const auto big = cracks.Cellular(wu, wv, 6, 0.85);
        const auto small = fine.Cellular(wu, wv, 14, 0.9);
        struct Crack {
            double open;
            double plate;
        };
        // f2 - f1 is small near a border between two cells. A gap below 0.015 gives a fully open
        // crack, and the crack fades out by 0.09.
        const double major = Smoothstep(0.09, 0.015, big.f2 - big.f1);
        const double minor = Smoothstep(0.06, 0.01, small.f2 - small.f1) * 0.45;
        // Each plate gets a tone from its cell id: for example, id 4321 gives 0.321. Where the two
        // crack layers overlap, the stronger one wins.
        return Crack{std::max(major, minor), (big.id % 1000) / 1000.0};
    };
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        const auto crack = crackAt(u, v);
        return -0.9 * crack.open + 0.15 * noise.Fbm(u, v, 8, 3);
    });
    const Rgb clay{176, 158, 134};
    const Rgb pale{192, 178, 156};
    const Rgb gap{98, 82, 64};
    return Paint([&](int x, int y, double u, double v) {
        const auto crack = crackAt(u, v);
        Rgb c = Mix(clay, pale, Clamp01(crack.plate * 0.6 + 0.3 * noise.Fbm(u, v, 3, 3) + 0.2));
        c = Scale(c, 0.84 + 0.16 * height.Shade(x, y, 6.0));
        c = Mix(c, gap, crack.open * 0.85);
        return Add(c, Scale(Rgb{1, 1, 1}, 7.0 * Grain(noise, x, y)));
    });
}

QImage Snow() {
    const PeriodicNoise noise(404);
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        // Soft wind-blown drifts over gentle hummocks.
        const double drift = std::sin(kTwoPi * (3 * u + v) + 2.8 * noise.Fbm(u, v, 2, 3));
        return 0.45 * drift + 0.55 * noise.Fbm(u + 0.3, v, 4, 3);
    });
    const Rgb shadow{200, 212, 234};
    const Rgb lit{252, 253, 255};
    return Paint([&](int x, int y, double, double) {
        const double shade = height.Shade(x, y, 8.0);
        Rgb c = Mix(shadow, lit, Clamp01(0.15 + 0.85 * shade));
        // Sparse glints of ice.
        const double glint = noise.Random01(x, y, kN + 1);
        // Only Random01 values above 0.99 get a glint, so glints stay rare single pixels.
        if (glint > 0.99) {
            c = Mix(c, Rgb{170, 196, 235}, 0.35);
        }
        return Add(c, Scale(Rgb{1, 1, 1}, 4.0 * Grain(noise, x, y)));
    });
}

QImage Stone() {
    const PeriodicNoise noise(505);
    const PeriodicNoise rocks(506);
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        const double wu = u + 0.05 * noise.Fbm(u, v, 3, 3);
        const double wv = v + 0.05 * noise.Fbm(v, u, 3, 3);
        // The warped coordinates bend the straight cell borders into uneven fissures.
        const auto block = rocks.Cellular(wu, wv, 4, 0.9);
        // Crags: ridged noise over rounded blocks of rock split by fissures.
        return 0.75 * noise.Ridged(u, v, 3, 5, 0.55) + 0.35 * Clamp01(1.1 - block.f1) +
               0.25 * Smoothstep(0.0, 0.18, block.f2 - block.f1);
    });
    const Rgb dark{36, 32, 46};
    const Rgb mid{76, 70, 86};
    const Rgb light{142, 136, 150};
    return Paint([&](int x, int y, double u, double v) {
        const double shade = height.Shade(x, y, 22.0);
        Rgb c =
            shade < 1.0 ? Mix(dark, mid, Clamp01(shade)) : Mix(mid, light, Clamp01(shade - 1.0));
        c = Scale(c, 0.9 + 0.14 * noise.Fbm(u + 0.2, v, 4, 3));
        return Add(c, Scale(Rgb{1, 1, 1}, 9.0 * Grain(noise, x, y)));
    });
}

QImage Sand() {
    const PeriodicNoise noise(606);
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        // The multipliers 6 and 2 are whole numbers, so the ripples wrap across the tile.
        const double phase = kTwoPi * (6 * u + 2 * v) + 3.2 * noise.Fbm(u, v, 2, 3);
        // Ripples with a gentle windward slope and a steep lee side.
        const double s = 0.5 + 0.5 * std::sin(phase);
        // Raising s in 0..1 to the power 1.8 lowers the middle values: s = 0.5 becomes about 0.29.
        // This narrows the crests.
        const double ripple = std::pow(s, 1.8);
        return 0.45 * ripple + 0.35 * noise.Fbm(u + 0.2, v, 2, 4);
    });
    const Rgb low{192, 142, 70};
    const Rgb high{234, 190, 112};
    return Paint([&](int x, int y, double u, double v) {
        const double shade = height.Shade(x, y, 10.0);
        Rgb c = Mix(low, high, Clamp01(0.45 + 0.25 * noise.Fbm(u, v, 3, 3) + 0.3 * (shade - 1.0)));
        c = Scale(c, 0.9 + 0.1 * shade);
        // The grain is tinted towards red and yellow so the speckle reads as warm sand rather than
        // grey.
        return Add(c, Scale(Rgb{1, 0.9, 0.7}, 12.0 * Grain(noise, x, y)));
    });
}

QImage Lava() {
    const PeriodicNoise noise(707);
    const PeriodicNoise cells(708);
    struct Flow {
        double glow;
        double core;
    };
    auto flowAt = [&](double u, double v) {
        const double wu = u + 0.04 * noise.Fbm(u, v, 3, 3);
        const double wv = v + 0.04 * noise.Fbm(v, u + 0.5, 3, 3);
        const auto crust = cells.Cellular(wu, wv, 5, 0.85);
        const double edge = crust.f2 - crust.f1;
        // Crust cools towards the middle of each plate; some plates are still hot throughout.
        const double warmth = 0.25 * Smoothstep(0.0, 0.8, noise.Fbm(u + 0.6, v + 0.1, 4, 3));
        // Glow decays with distance from a crust seam: edge 0 gives 1 and edge 0.12 gives about
        // 0.37. Warmth is added so that plate middles keep a faint glow.
        const double glow = std::max(std::exp(-edge / 0.12), warmth);
        const double core = Smoothstep(0.07, 0.0, edge);
        return Flow{glow, core};
    };
    HeightField height(kN, kN);
    height.Fill([&](double u, double v) {
        const auto flow = flowAt(u, v);
        // Subtracting glow sinks the hot seams below the crust plates.
        return 0.5 * noise.Fbm(u, v, 6, 4) - 0.8 * flow.glow;
    });
    const Rgb crust{52, 28, 26};
    const Rgb crustLit{96, 56, 46};
    const Rgb ember{190, 36, 8};
    const Rgb molten{255, 128, 16};
    const Rgb white{255, 236, 140};
    return Paint([&](int x, int y, double u, double v) {
        const auto flow = flowAt(u, v);
        Rgb c = Mix(crust, crustLit, Clamp01(height.Shade(x, y, 10.0) - 0.4));
        // The colour layers build in order. Ember is fully reached at glow 1/1.3 ≈ 0.77. Molten
        // starts above glow 0.4 and is full at 0.9. The white core is laid last and caps at 85%.
        c = Mix(c, ember, Clamp01(flow.glow * 1.3));
        c = Mix(c, molten, Clamp01(flow.glow * 2.0 - 0.8));
        c = Mix(c, white, flow.core * 0.85);
        return Add(c, Scale(Rgb{1, 0.6, 0.4}, 8.0 * Grain(noise, x, y)));
    });
}

} // namespace

QImage DrawTerrain(Terrain terrain) {
    switch (terrain) {
    case Terrain::Water:
        return Water();
    case Terrain::Grass:
        return Grass();
    case Terrain::Loam:
        return Loam();
    case Terrain::Snow:
        return Snow();
    case Terrain::Stone:
        return Stone();
    case Terrain::Sand:
        return Sand();
    case Terrain::Lava:
        return Lava();
    }
    // Reached only for a value outside the listed terrains, and returns a null image.
    return {};
}

} // namespace orvelle::skingen
