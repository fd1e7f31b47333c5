#pragma once

#include <cstdint>

namespace bake {

// A small seeded generator so that scattered details land in the same places on every bake.
class Random {
public:
    explicit Random(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}

    // Uniform in [0, 1).
    double next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return (_state >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * n); }

private:
    uint32_t _state;
};

} // namespace bake
