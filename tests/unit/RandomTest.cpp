/*
 * Checks Random's counter-based floats against an independent copy of the hash, then the counter's
 * wrap-around, the reachable ends of the float range and the bounds of nextInt.
 * ScopedRandomCounter fixes the counter for each check, and each draw increments it first and then
 * hashes the new value, so a counter set to 0 yields the hash of 1 first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Zolkit/Random.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// The hash written out independently, in 64-bit arithmetic.
float referenceFloat(int64_t counterAfterIncrement)
{
    uint64_t k = static_cast<uint32_t>(counterAfterIncrement);
    k = (k ^ (k << 13)) & 0xffffffffu;
    // Masking with 0x7fffffff keeps h in [0, 2^31), so r = 1 - h / 2^30 lies in (-1, 1] and the
    // result in [0, 1]: h = 0 gives exactly 1, and h close to 2^31 gives r within float rounding
    // of -1, hence 0.
    uint64_t h = (k * ((k * k * 15731u + 789221u) & 0xffffffffu) - 771171059u) & 0x7fffffffu;
    float r = static_cast<float>(1.0 - static_cast<double>(h) / 1073741824.0);
    return (r + 1.0f) * 0.5f;
}
}

TEST(Random, FirstValuesFollowTheHashOfTheSetCounter)
{
    ScopedRandomCounter counter(0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Random::instance().nextFloat(), referenceFloat(i)) << "draw " << i;
    EXPECT_EQ(Random::instance().getCounter(), 5);
}

TEST(Random, CounterWrapsAndStaysInRange)
{
    // Starting at the largest int, the next increment wraps to the smallest, which the reference
    // reads as 0x80000000 after its unsigned cast.
    ScopedRandomCounter counter(2147483647);
    float v = Random::instance().nextFloat();
    EXPECT_EQ(Random::instance().getCounter(), -2147483647 - 1);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    EXPECT_EQ(v, referenceFloat(-2147483648LL));
}

TEST(Random, BothEndsOfTheFloatRangeAreReachable)
{
    // Counter values (after the increment) whose hashes round to the ends.
    struct Case { int counter; float expected; } cases[] = {
        {2676098, 0.0f}, {51995598, 0.0f}, {5750295, 1.0f}, {8847576, 1.0f}};
    for (const Case& c : cases)
    {
        ScopedRandomCounter counter(c.counter - 1);
        EXPECT_EQ(Random::instance().nextFloat(), c.expected) << c.counter;
        EXPECT_EQ(referenceFloat(c.counter), c.expected);
    }
    // nextInt maps a float of exactly 1 to n - 1, never n.
    ScopedRandomCounter counter(5750295 - 1);
    EXPECT_EQ(Random::instance().nextInt(4), 3);
}

TEST(Random, NextIntStaysBelowN)
{
    ScopedRandomCounter counter(1234);
    for (int n : {1, 2, 4, 7, 1000000, 2000000000})
        for (int i = 0; i < 2000; ++i)
        {
            int v = Random::instance().nextInt(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    // Zero and negative bounds return 0 rather than failing.
    EXPECT_EQ(Random::instance().nextInt(0), 0);
    EXPECT_EQ(Random::instance().nextInt(-5), 0);
}
