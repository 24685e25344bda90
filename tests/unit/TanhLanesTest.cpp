// The four-lane tanh and exp give the scalar functions' bits exactly, over
// the voices' range, at the branch edges and for the values no voice should
// ever see.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Zolkit/sound/DenormalGuard.h"
#include "src/synth/SynthTanh.h"
#include "src/synth/TanhLanes.h"

namespace
{
std::uint32_t bitsOf(float x)
{
    std::uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// A small fixed generator, so the inputs are the same on every run.
struct Lcg
{
    std::uint64_t state = 88172645463325252ull;
    double next() // 0 to 1
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    }
};
}

TEST(TanhLanes, AvailableWhereTheProcessorCanRunThem)
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
    {
        EXPECT_FALSE(TanhLanes::available());
    }
#else
    EXPECT_FALSE(TanhLanes::available());
#endif
    // Off, they are the scalar function itself.
    const float in[5] = {0.5f, -3.0f, 1e-5f, 25.0f, -0.0f};
    float out[5];
    TanhLanes::apply(in, out, 5, false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bitsOf(out[i]), bitsOf(SynthTanh::tanh(in[i]))) << in[i];
}

TEST(TanhLanes, TanhMatchesTheScalarStepsBitForBit)
{
    if (!TanhLanes::available())
        GTEST_SKIP() << "no four-lane path on this processor or library";
    DenormalGuard denormals; // as while rendering
    std::vector<float> in;
    Lcg random;
    for (int i = 0; i < 1000000; ++i)
    {
        // Voices' drive: mostly within a few units, some tiny, some large.
        const double u = random.next();
        const double scale = i % 3 == 0 ? 1e-3 : (i % 3 == 1 ? 4.0 : 40.0);
        in.push_back(static_cast<float>((2.0 * u - 1.0) * scale));
    }
    // The branch edges and values that should never come.
    for (float edge : {1e-4f, 9.9999997e-5f, 1.0001e-4f, 20.0f, 19.999998f, 20.000002f, 0.0f, 1e-30f, 1e-40f,
                       std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::quiet_NaN()})
    {
        in.push_back(edge);
        in.push_back(-edge);
    }
    while (in.size() % 4 != 3) // a tail shorter than four lanes as well
        in.push_back(0.25f);
    std::vector<float> out(in.size());
    TanhLanes::apply(in.data(), out.data(), static_cast<int>(in.size()), true);
    int mismatches = 0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const float expected = SynthTanh::tanh(in[i]);
        if (bitsOf(out[i]) != bitsOf(expected) && !(std::isnan(out[i]) && std::isnan(expected)))
        {
            if (++mismatches < 5)
                ADD_FAILURE() << "tanh(" << in[i] << "): " << out[i] << " instead of " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TanhLanes, ExpMatchesTheLibraryBitForBit)
{
    if (!TanhLanes::available())
        GTEST_SKIP() << "no four-lane path on this processor or library";
    std::vector<double> in;
    Lcg random;
    for (int i = 0; i < 2000000; ++i)
        in.push_back((2.0 * random.next() - 1.0) * (i % 2 ? 40.0 : 700.0));
    // Off the common path: the library is called for those lanes.
    for (double edge : {0.0, 1e-17, 5e-324, 511.9, 512.0, 709.7, 710.0, -745.2, -1000.0,
                        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    {
        in.push_back(edge);
        in.push_back(-edge);
    }
    std::vector<double> out(in.size());
    TanhLanes::exp(in.data(), out.data(), static_cast<int>(in.size()), true);
    int mismatches = 0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double expected = std::exp(in[i]);
        if (bitsOf(out[i]) != bitsOf(expected) && !(std::isnan(out[i]) && std::isnan(expected)))
        {
            if (++mismatches < 5)
                ADD_FAILURE() << "exp(" << in[i] << "): " << out[i] << " instead of " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}
