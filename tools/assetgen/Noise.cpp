/*
 * Perlin noise from stb_perlin, either a single layer or several summed octaves.
 */
#include "Rng.h"

#include <stb/stb_perlin.h>

namespace gen {

float noise(float x, float y, float z) { return stb_perlin_noise3(x, y, z, 0, 0, 0); }

// Each octave doubles the frequency and halves the amplitude.
float fbm(float x, float y, float z, int octaves) { return stb_perlin_fbm_noise3(x, y, z, 2.0f, 0.5f, octaves); }

} // namespace gen
