#include "Classes/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The draw is lrand48 scaled by 2^-31, and its float form is the single-precision draw the game's
// float call sites always used (lrand48 converted to a float, then scaled): a seeded game replays.
TEST(Random, OneDrawPerCallInBothPrecisions)
{
    for (long seed : {1L, 7L, 20261222L}) {
        srand48(seed);
        long raw[2000];
        for (long& r : raw) r = lrand48();
        srand48(seed);
        for (long r : raw) {
            const double d = random01();
            ASSERT_EQ(d, double(r) / 2147483648.0) << "seed " << seed;
            ASSERT_GE(d, 0.0);
            ASSERT_LT(d, 1.0);
            ASSERT_EQ(float(d), float(r) * (1.0f / 2147483648.0f)) << "seed " << seed << " draw " << r;
        }
    }
}

} // namespace
