#pragma once
// Deterministic random numbers (the same on every machine and thread), and smooth noise.
#include "Paint.h"

#include <cstdint>

namespace gen {

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float uniform() { return float(next() >> 40) / float(1ull << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t s_;
};

// Fractal noise in about -1..1 (stb_perlin), `octaves` layers.
float fbm(float x, float y, float z, int octaves);
// Smooth noise in about -1..1.
float noise(float x, float y, float z);

} // namespace gen
