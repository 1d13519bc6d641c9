/*
 * Colour and easing helpers for the skin painters. Rgb keeps its channels as doubles, so Mix,
 * Scale and Add may go past 0..255 without harm. Only ToQRgb clamps and rounds them into bytes.
 */
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>
#include <numbers>

// Small colour and interpolation helpers shared by the skin's painters. Colours are linear
// blends of 0..255 channel values held as doubles.
namespace orvelle::skingen {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Example: with edges 0 and 10, v 5 gives t 0.5 and a result of 0.5, while v 2.5 gives t 0.25 and
// a result of 0.15625.
inline double Smoothstep(double edge0, double edge1, double v) {
    const double t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

inline Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb Scale(const Rgb& c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

inline Rgb Add(const Rgb& a, const Rgb& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

inline QRgb ToQRgb(const Rgb& c, double alpha = 1.0) {
    // Alpha goes through the same clamp and rounding as the colour, so alpha 0.5 becomes byte 128,
    // because lround takes 127.5 away from zero.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return qRgba(byte(c.r), byte(c.g), byte(c.b), byte(alpha * 255.0));
}

inline QColor ToQColor(const Rgb& c, double alpha = 1.0) {
    return QColor::fromRgba(ToQRgb(c, alpha));
}

} // namespace orvelle::skingen
