#include "Classes/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The game's generator gives the C library's numbers for the same seed, one draw per call, and its
// float form is the single-precision draw the game's float call sites always used.
TEST(Random, GivesTheLibrarysNumbersOneDrawPerCall)
{
    for (long seed : {1L, 7L, 20261222L, 4294967295L}) {
        srand48(seed);
        long raw[2000];
        for (long& r : raw) r = lrand48();
        seedRandom(std::uint32_t(seed));
        for (long r : raw) {
            const double d = random01();
            ASSERT_EQ(d, double(r) / 2147483648.0) << "seed " << seed;
            ASSERT_GE(d, 0.0);
            ASSERT_LT(d, 1.0);
            ASSERT_EQ(float(d), float(r) * (1.0f / 2147483648.0f)) << "seed " << seed << " draw " << r;
        }
    }
}

TEST(Random, DrawsFromTheLibraryDoNotMoveIt)
{
    seedRandom(9);
    const double first = random01();
    seedRandom(9);
    srand48(123);
    for (int k = 0; k < 10; ++k) lrand48();
    EXPECT_EQ(random01(), first);
}

// A level start takes the seed a replay set, once; without one it draws its seed from the generator,
// so the same start-up seed gives the same levels one after another.
TEST(Random, LevelStartsTakeTheChosenSeedOnceThenDrawTheirOwn)
{
    setNextLevelSeed(42);
    EXPECT_EQ(startLevelRandom(), 42u);
    const double afterSeed = random01();
    seedRandom(42);
    EXPECT_EQ(random01(), afterSeed);

    seedRandom(5);
    const std::uint32_t a = startLevelRandom(), b = startLevelRandom();
    seedRandom(5);
    EXPECT_EQ(startLevelRandom(), a);
    EXPECT_EQ(startLevelRandom(), b);
    EXPECT_NE(a, b);
}

} // namespace
