#pragma once

#include <cstdint>

// A small random generator of our own (splitmix64), so that a seed gives the same map on every
// standard library.
namespace orvelle {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<uint64_t>(bound)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool ChancePercent(int percent) { return Below(100) < percent; }
    bool ChancePerMille(int perMille) { return Below(1000) < perMille; }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
    uint64_t state_;
};

} // namespace orvelle
