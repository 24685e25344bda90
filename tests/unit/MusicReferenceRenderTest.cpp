// The music engine's output, bit for bit: a few seconds of its busiest load
// and of the calls a match makes, rendered offline with a set random counter
// and reduced to a hash of the exact float bits. Any change to the engine
// that is meant to keep the sound (a faster render, say) must keep these
// hashes; a change that alters the sound must say so and record new ones.
// The engine clamps its output to -1..1, the device's range. The hashes of
// the renders as they were before that clamp, clamped afterwards by the
// test, were recorded with them; the engine now gives exactly those, so the
// clamp changed the samples beyond full scale and nothing else.
// The hashes were recorded on x86-64 with Debian's glibc (whose exp and tanh
// the voices and the delay call); another maths library may round a last
// bit differently.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "src/synth/OssmereSounder.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// FNV-1a over the bit patterns of the samples, in order.
class SampleHash
{
public:
    void add(const float* samples, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &samples[i], sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
        samplesSeen += count;
    }
    std::uint64_t value() const { return hash; }
    std::size_t samples() const { return samplesSeen; }

private:
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t samplesSeen = 0;
};

// What a render gives, and what it gives clamped to the device's -1..1.
struct Reference
{
    SampleHash raw;
    SampleHash clamped;
    float peak = 0.0f;
    std::size_t beyondFullScale = 0;
    std::size_t atFullScale = 0;

    void add(const std::vector<float>& block)
    {
        raw.add(block.data(), block.size());
        std::vector<float> limited(block);
        for (float& s : limited)
        {
            if (std::fabs(s) > peak)
                peak = std::fabs(s);
            if (s > 1.0f || s < -1.0f)
                ++beyondFullScale;
            if (s == 1.0f || s == -1.0f)
                ++atFullScale;
            s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        }
        clamped.add(limited.data(), limited.size());
    }
};

// The engine at its busiest, as the music benchmark drives it: four pads at
// full level, all sixteen voices of both instruments asked for and a clap
// before every 4096-frame block.
void fillEngine(OssmereSounder& sounder)
{
    for (int pad = 0; pad < 4; ++pad)
        sounder.setPadLevel(pad, 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        sounder.playWinNote(-1.0f);
        sounder.playEventNote(-1.0f);
    }
    sounder.playClap();
}

Reference renderBusiest()
{
    ScopedRandomCounter counter(1);
    auto sounder = std::make_unique<OssmereSounder>();
    const int blockFrames = 4096;
    std::vector<float> block(2 * blockFrames);
    Reference ref;
    for (int b = 0; b < 48; ++b) // about 4.5 seconds
    {
        fillEngine(*sounder);
        sounder->render(nullptr, block.data(), blockFrames);
        ref.add(block);
    }
    return ref;
}

// A four-player match's calls, update by update (1/60 s, 735 frames rendered
// after each): a scale change as the game starts, every pad following its
// player's triggers, event notes on pick-ups, claps on goals, a run of win
// notes at the end.
Reference renderMatch()
{
    ScopedRandomCounter counter(20240);
    auto sounder = std::make_unique<OssmereSounder>();
    const int updateFrames = 735;
    std::vector<float> block(2 * updateFrames);
    Reference ref;
    sounder->newScale();
    for (int update = 0; update < 420; ++update) // seven seconds
    {
        for (int pad = 0; pad < 4; ++pad)
        {
            const float phase = 0.021f * static_cast<float>(update) + 1.3f * static_cast<float>(pad);
            const float pull = std::sin(phase);
            sounder->setPadLevel(pad, pull > 0.0f ? pull : 0.0f);
        }
        if (update % 37 == 11)
            sounder->playEventNote(static_cast<float>(update % 11) / 10.0f);
        if (update % 53 == 7)
            sounder->playEventNote(-1.0f);
        if (update % 140 == 100)
            sounder->playClap();
        if (update >= 360 && update % 4 == 0)
            sounder->playWinNote(static_cast<float>(update - 360) / 60.0f);
        sounder->render(nullptr, block.data(), updateFrames);
        ref.add(block);
    }
    return ref;
}
}

// Before the clamp (for the record): busiest 0x9e0b470d07420569 with a peak
// above 2, the match 0xf5ca1360b4a18a45 with a peak above 1.
TEST(MusicReferenceRender, BusiestLoadKeepsItsSamples)
{
    Reference ref = renderBusiest();
    EXPECT_EQ(ref.raw.samples(), 2u * 4096u * 48u);
    EXPECT_EQ(ref.raw.value(), 0xa0213bfba42fd8b5ull) << std::hex << ref.raw.value();
    EXPECT_EQ(ref.clamped.value(), ref.raw.value());
}

TEST(MusicReferenceRender, MatchCallsKeepTheirSamples)
{
    Reference ref = renderMatch();
    EXPECT_EQ(ref.raw.samples(), 2u * 735u * 420u);
    EXPECT_EQ(ref.raw.value(), 0x8f824a3af79866ddull) << std::hex << ref.raw.value();
    EXPECT_EQ(ref.clamped.value(), ref.raw.value());
}

TEST(MusicReferenceRender, BusiestLoadStaysWithinFullScale)
{
    // Four pads, thirty-two voices and a clap every block would reach 2.5
    // after the doubling; the device gets -1..1, many samples at the limit.
    Reference ref = renderBusiest();
    EXPECT_EQ(ref.beyondFullScale, 0u);
    EXPECT_LE(ref.peak, 1.0f);
    EXPECT_GT(ref.atFullScale, 10000u);
}
