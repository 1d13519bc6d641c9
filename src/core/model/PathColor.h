#pragma once

// The colour a path is drawn in: red, green, blue and alpha, each 0..1.
namespace orvelle {

struct PathColor {
    float red = 1;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    bool operator==(const PathColor&) const = default;
};

} // namespace orvelle
