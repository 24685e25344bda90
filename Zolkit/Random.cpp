/*
 * Implements the process-wide source as a hash of an atomically stepped counter seeded from the
 * wall clock, so each draw maps its own counter value to a float in [0, 1].
 */
#include "Zolkit/Random.h"

#include <ctime>

Random& Random::instance()
{
    static Random random;
    return random;
}

Random::Random() : counter(static_cast<uint32_t>(static_cast<int64_t>(std::time(nullptr)))) {}

float Random::hashToFloat(int32_t counterValue)
{
    uint32_t k = static_cast<uint32_t>(counterValue);
    k = k ^ (k << 13);
    uint32_t h = (k * (k * k * 15731u + 789221u) - 771171059u) & 0x7fffffffu;
    // h lies in [0, 2^31 - 1], so r lies in (-1, 1] and the result in [0, 1].
    float r = static_cast<float>(1.0 - static_cast<double>(h) * (1.0 / 1073741824.0));
    return (r + 1.0f) * 0.5f;
}

float Random::nextFloat()
{
    uint32_t value = counter.fetch_add(1u) + 1u; // wraps like the signed counter
    return hashToFloat(static_cast<int32_t>(value));
}

int Random::nextInt(int n)
{
    float v = nextFloat();
    if (n < 1)
        return 0; // guarded: there is no integer in [0, n - 1]
    // Scaling by just under n keeps v = 1 from giving n: with n = 4 and v = 1 the result is 3.
    return static_cast<int>(static_cast<double>(v) * (static_cast<double>(n) - static_cast<double>(0.0001f)));
}
