#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Zolkit/Random.h"
#include "Zolkit/sound/DelayEffect.h"
#include "Zolkit/sound/DenormalGuard.h"
#include "src/synth/BitCrusher.h"
#include "src/synth/GrainDelay.h"
#include "src/synth/ResonatorBank.h"
#include "src/synth/SynthFilter.h"
#include "support/ScopedRandomCounter.h"

namespace
{
const float pi = 3.14159265f;

// Interleaved stereo signal of `frames` frames.
struct Stereo
{
    explicit Stereo(int frames) : samples(2 * static_cast<size_t>(frames), 0.0f) {}
    int frames() const { return static_cast<int>(samples.size() / 2); }
    float& left(int f) { return samples[2 * static_cast<size_t>(f)]; }
    float& right(int f) { return samples[2 * static_cast<size_t>(f) + 1]; }
    std::vector<float> samples;
};

// Runs a unit over a signal block by block, as the audio thread would.
void processInBlocks(Stereo& s, int blockFrames, const std::function<void(float*, int)>& process)
{
    for (int f = 0; f < s.frames(); f += blockFrames)
    {
        int n = s.frames() - f < blockFrames ? s.frames() - f : blockFrames;
        process(s.samples.data() + 2 * static_cast<size_t>(f), n);
    }
}

// Deterministic white noise in [-amplitude, amplitude].
void fillNoise(Stereo& s, float amplitude, uint32_t seed)
{
    for (float& x : s.samples)
    {
        seed = seed * 1664525u + 1013904223u;
        x = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
}

bool allFinite(const std::vector<float>& v)
{
    for (float x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

// Power of one frequency over a run of samples (Goertzel).
double goertzelPower(const std::vector<double>& x, double hz, double rate = 44100.0)
{
    const double w = 2.0 * M_PI * hz / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (double v : x)
    {
        double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

std::vector<double> leftChannel(Stereo& s, int from)
{
    std::vector<double> l;
    for (int f = from; f < s.frames(); ++f)
        l.push_back(s.left(f));
    return l;
}

float flushed(float x)
{
    float y = x + 1.0f;
    return y - 1.0f;
}
}

// ---------------------------------------------------------------- DelayEffect

TEST(DelayEffect, ImpulseReturnsAfterTheLineLengthShapedByTheFeedback)
{
    DelayEffect delay;
    delay.setDelayTime(0.66f); // n = 29106.002 frames, N = 29106
    delay.setDrive(0.66f);
    delay.setMix(0.33f);
    Stereo s(90000);
    s.left(0) = 1.0f;
    s.right(0) = -0.5f;
    processInBlocks(s, 4096, [&](float* b, int n) { delay.process(b, n); });

    EXPECT_EQ(s.left(0), flushed(1.0f - 0.33f));
    EXPECT_EQ(s.right(0), flushed((1.0f - 0.33f) * -0.5f));
    // First echo N - 1 frames later at the mix's size.
    std::vector<int> echoes;
    for (int f = 1; f < s.frames(); ++f)
        if (s.left(f) != 0.0f)
            echoes.push_back(f);
    ASSERT_GE(echoes.size(), 2u);
    EXPECT_EQ(echoes[0], 29105);
    EXPECT_EQ(s.left(29105), flushed(0.33f * 1.0f));
    EXPECT_EQ(s.right(29105), flushed(0.33f * -0.5f));
    // Then once per pass through the line (its length is fractional, so a
    // pass takes 29106 or 29107 frames), each time through tanh once more.
    const int pass = echoes[1] - echoes[0];
    EXPECT_TRUE(pass == 29106 || pass == 29107) << pass;
    const float once = std::tanh(1.0f * pi * 0.66f * 0.35f);
    EXPECT_NEAR(s.left(echoes[1]), 0.33f * once, 1e-6f);
    const float twice = std::tanh(once * pi * 0.66f * 0.35f);
    ASSERT_GE(echoes.size(), 3u);
    EXPECT_NEAR(s.left(echoes[2]), 0.33f * twice, 1e-6f);
    EXPECT_EQ(echoes.size(), 3u);
}

TEST(DelayEffect, DelayTimesOutOfRangeAreClamped)
{
    struct Case
    {
        float seconds;
        int firstEcho; // frame of the impulse's first return
    };
    const Case cases[] = {
        {2.0f, 88199}, {5.0f, 88199}, // at most two seconds
        {0.0f, 0}, {-1.0f, 0},      // a one-frame line returns at once
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
    {
        DelayEffect delay;
        delay.setDelayTime(c.seconds);
        delay.setMix(0.5f);
        Stereo s(88300);
        s.left(0) = 1.0f;
        processInBlocks(s, 1000, [&](float* b, int n) { delay.process(b, n); });
        ASSERT_TRUE(allFinite(s.samples));
        if (c.firstEcho == 0)
        {
            // Dry half plus the line's half on the very same frame.
            EXPECT_EQ(s.left(0), 1.0f) << c.seconds;
        }
        else
        {
            EXPECT_EQ(s.left(0), 0.5f);
            for (int f = 1; f < c.firstEcho; ++f)
                ASSERT_EQ(s.left(f), 0.0f) << c.seconds << " frame " << f;
            EXPECT_EQ(s.left(c.firstEcho), 0.5f) << c.seconds;
        }
    }
}

// ---------------------------------------------------------------- SynthFilter

TEST(SynthFilter, PassesLowsAndCutsHighs)
{
    auto amplitudeThrough = [](float cutoff, float hz) {
        SynthFilter filter;
        filter.set(cutoff, 0.0f);
        std::vector<double> out;
        for (int i = 0; i < 44100; ++i)
        {
            float y = filter.process(0.5f * std::sin(2.0f * pi * hz * static_cast<float>(i) / 44100.0f));
            if (i >= 22050)
                out.push_back(y);
        }
        return std::sqrt(goertzelPower(out, hz)) * 2.0 / static_cast<double>(out.size());
    };
    // Nearly whole below the cutoff (the cubic stage takes a little).
    EXPECT_GT(amplitudeThrough(1000.0f, 100.0f), 0.4);
    EXPECT_LT(amplitudeThrough(1000.0f, 100.0f), 0.5);
    EXPECT_LT(amplitudeThrough(1000.0f, 8000.0f), 0.005); // four poles: about -70 dB
    EXPECT_LT(amplitudeThrough(300.0f, 3000.0f), amplitudeThrough(3000.0f, 3000.0f) * 0.01);
}

TEST(SynthFilter, CutoffIsFlooredAtFiftyHertz)
{
    SynthFilter at20, at50, at60;
    at20.set(20.0f, 0.5f);
    at50.set(50.0f, 0.5f);
    at60.set(60.0f, 0.5f);
    bool differsFrom60 = false;
    for (int i = 0; i < 2000; ++i)
    {
        float in = (i % 100) < 50 ? 0.5f : -0.5f;
        float a = at20.process(in);
        EXPECT_EQ(a, at50.process(in));
        differsFrom60 = differsFrom60 || a != at60.process(in);
    }
    EXPECT_TRUE(differsFrom60);
}

TEST(SynthFilter, ResonanceRingsAtTheCutoff)
{
    SynthFilter filter;
    filter.set(1000.0f, 0.95f);
    std::vector<double> out;
    out.push_back(filter.process(1.0f));
    for (int i = 1; i < 8192; ++i)
        out.push_back(filter.process(0.0f));
    double atCutoff = goertzelPower(out, 1000.0);
    EXPECT_GT(atCutoff, 10.0 * goertzelPower(out, 300.0));
    EXPECT_GT(atCutoff, 10.0 * goertzelPower(out, 3000.0));
}

TEST(SynthFilter, NonFiniteResultResetsTheStateAndYieldsZero)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 3.0e38f};
    for (float b : bad)
    {
        SynthFilter filter, fresh;
        filter.set(2000.0f, 0.7f);
        fresh.set(2000.0f, 0.7f);
        for (int i = 0; i < 100; ++i)
            filter.process(0.3f);
        EXPECT_EQ(filter.process(b), 0.0f) << b;
        // From here on it behaves like a filter that never saw the value.
        for (int i = 0; i < 200; ++i)
        {
            float in = 0.2f * std::sin(static_cast<float>(i));
            float y = filter.process(in);
            ASSERT_TRUE(std::isfinite(y));
            ASSERT_EQ(y, fresh.process(in)) << b << " sample " << i;
        }
    }
}

TEST(SynthFilter, ResetClearsTheState)
{
    SynthFilter filter, fresh;
    filter.set(800.0f, 0.6f);
    fresh.set(800.0f, 0.6f);
    for (int i = 0; i < 500; ++i)
        filter.process(0.7f);
    filter.reset();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(filter.process(0.1f), fresh.process(0.1f));
}

// ---------------------------------------------------------------- GrainDelay

namespace
{
// The first grain starts on frame 0 (the countdown starts at 0). Draws: one
// in setDensity, then at frame 0 one for the start and one for the next wait.
// Finds a counter whose second wait leaves the first grain alone for `quiet`
// frames at density d.
int counterWithLongWait(float d, int quiet)
{
    const float mean = 1.0f / ((std::tanh(pi * (d - 1.0f)) + 1.0f) * 128.0f);
    for (int c = 1; c < 100000; ++c)
    {
        float u = Random::hashToFloat(c + 3);
        if (u > 0.0f && static_cast<int>(mean * -std::log(u) * 44100.0f) > quiet)
            return c;
    }
    return 0;
}
}

TEST(GrainDelay, AGrainReplaysThePastAtItsStartOffset)
{
    struct Case
    {
        float speed;
        int b;    // oldest start offset for a 441-frame grain
        int span; // e - b
    };
    const Case cases[] = {{1.0f, 1 - 441, 439}, {0.5f, -1 - 441, 441}};
    for (const Case& c : cases)
    {
        const int counter = counterWithLongWait(0.001f, 3000);
        ASSERT_NE(counter, 0);
        ScopedRandomCounter rc(counter);
        GrainDelay grain;
        grain.setDensity(0.001f);
        grain.setGrainLength(0.01f); // 441 frames of window
        grain.setSpeed(c.speed);
        grain.allocateGainBuffer(4096);

        const float u = Random::hashToFloat(counter + 2);
        const int offset = static_cast<int>((static_cast<float>(c.span) - 0.0001f) * u);
        const int start = 1 + c.b + offset; // relative to the impulse's index 0
        // The grain reads index 0 once its read position has climbed there.
        const int firstFrame = static_cast<int>(std::ceil(static_cast<float>(-start) / c.speed));

        Stereo s(3000);
        s.left(0) = 1.0f;
        s.right(0) = -0.5f;
        processInBlocks(s, 512, [&](float* b, int n) { grain.process(b, n); });

        std::vector<int> heard;
        for (int f = 0; f < s.frames(); ++f)
            if (s.left(f) != 0.0f)
                heard.push_back(f);
        ASSERT_FALSE(heard.empty()) << c.speed;
        EXPECT_EQ(heard[0], firstFrame) << c.speed;
        EXPECT_GT(heard[0], 0); // the dry signal is gone and a grain reads only the past
        EXPECT_EQ(static_cast<int>(heard.size()), c.speed == 1.0f ? 1 : 2);
        for (int f : heard)
        {
            EXPECT_GT(s.left(f), 0.0f);
            EXPECT_LE(s.left(f), 1.0f);
            EXPECT_FLOAT_EQ(s.right(f), -0.5f * s.left(f));
        }
        EXPECT_EQ(grain.activeGrains(), 0);
    }
}

TEST(GrainDelay, FirstGrainStartsOnTheFirstFrameAndAtMost32Play)
{
    ScopedRandomCounter rc(500);
    GrainDelay grain;
    grain.setDensity(1.0f);
    grain.setGrainLength(2.0f);
    grain.setSpeed(2.0f);
    grain.allocateGainBuffer(88200);
    Stereo one(1);
    grain.process(one.samples.data(), 1);
    EXPECT_EQ(grain.activeGrains(), 1);

    // Density 1 starts a grain every 345 frames or so; each lasts 44100
    // frames at speed 2, so all 32 are soon busy.
    int most = 0;
    Stereo s(4096);
    for (int block = 0; block < 10; ++block)
    {
        grain.process(s.samples.data(), s.frames());
        most = std::max(most, grain.activeGrains());
    }
    EXPECT_EQ(most, 32);
}

TEST(GrainDelay, LongBlocksAreProcessedInChunksOfTheGainBuffer)
{
    Stereo in(20000);
    fillNoise(in, 0.5f, 99);
    Stereo whole = in, pieces = in;
    {
        ScopedRandomCounter rc(77);
        GrainDelay grain;
        grain.setDensity(1.0f);
        grain.setGrainLength(0.05f);
        grain.allocateGainBuffer(1000);
        grain.process(whole.samples.data(), whole.frames()); // 20 times the buffer
    }
    {
        ScopedRandomCounter rc(77);
        GrainDelay grain;
        grain.setDensity(1.0f);
        grain.setGrainLength(0.05f);
        grain.allocateGainBuffer(1000);
        processInBlocks(pieces, 1000, [&](float* b, int n) { grain.process(b, n); });
    }
    EXPECT_EQ(whole.samples, pieces.samples);
    bool sound = false;
    for (float x : whole.samples)
        sound = sound || x != 0.0f;
    EXPECT_TRUE(sound);
}

TEST(GrainDelay, AZeroDrawNeverMakesAnEndlessWait)
{
    // A counter whose third draw is exactly 0: setDensity draws once, the
    // first grain's start once, and its wait for the next grain gets the 0.
    int counter = -1;
    for (int c = 0; c < 50000000 && counter < 0; ++c)
        if (Random::hashToFloat(c + 3) == 0.0f)
            counter = c;
    if (counter < 0)
        GTEST_SKIP() << "no exact zero in the searched counters";
    ScopedRandomCounter rc(counter);
    GrainDelay grain;
    grain.setDensity(1.0f);
    // The zero counts as the source's smallest value: a long but finite wait
    // (1/128 s x -ln(2^-25), about 5970 frames) instead of none or forever.
    const float mean = 1.0f / 128.0f;
    const int wait = static_cast<int>(mean * -std::log(2.98023224e-8f) * 44100.0f);
    Stereo frame(1);
    int second = -1;
    for (int f = 0; f < 10000 && second < 0; ++f)
    {
        frame.left(0) = 0.5f;
        grain.process(frame.samples.data(), 1);
        ASSERT_TRUE(allFinite(frame.samples));
        if (grain.activeGrains() == 2)
            second = f;
    }
    EXPECT_EQ(second, wait);
}

TEST(GrainDelay, WholeHalfSpeedsCountedInIntegersSoundAsFloatSteps)
{
    // Speeds of whole halves step their positions exactly, so counting them
    // in integers must give the float steps' samples bit for bit, through
    // wraps of the read position, grains ending mid-block and a full set.
    struct Case { float speed; float seconds; int block; };
    const Case cases[] = {{0.5f, 2.0f, 4096}, {2.0f, 2.0f, 4096}, {1.0f, 0.3f, 1000},
                          {1.5f, 0.2f, 777},  {2.0f, 0.0f, 512},  {0.5f, 0.01f, 300}};
    for (const Case& c : cases)
    {
        auto run = [&](bool integers) {
            ScopedRandomCounter rc(4321);
            auto grain = std::make_unique<GrainDelay>();
            grain->setIntegerStepping(integers);
            grain->setDensity(1.0f);
            grain->setGrainLength(c.seconds);
            grain->setSpeed(c.speed);
            grain->allocateGainBuffer(c.block);
            Stereo s(300000); // grains at speed 2 read up to 6 s back
            fillNoise(s, 0.5f, 7);
            processInBlocks(s, c.block, [&](float* b, int n) { grain->process(b, n); });
            return s.samples;
        };
        const std::vector<float> integers = run(true);
        const std::vector<float> floats = run(false);
        ASSERT_EQ(integers.size(), floats.size());
        EXPECT_EQ(std::memcmp(integers.data(), floats.data(), integers.size() * sizeof(float)), 0)
            << "speed " << c.speed << " length " << c.seconds;
        bool sound = false;
        for (float x : integers)
            sound = sound || x != 0.0f;
        EXPECT_TRUE(sound || c.seconds == 0.0f) << c.speed;
    }
}

// ---------------------------------------------------------------- BitCrusher

TEST(BitCrusher, HoldsQuantisedLevelsAtItsRate)
{
    BitCrusher crusher;
    crusher.setBits(4.0f); // steps of 1/16
    crusher.setRate(0.1f);
    Stereo s(1000);
    for (int f = 0; f < s.frames(); ++f)
    {
        s.left(f) = 0.9f * std::sin(static_cast<float>(f) * 0.01f);
        s.right(f) = -s.left(f) * 0.5f;
    }
    const Stereo in = s;
    processInBlocks(s, 128, [&](float* b, int n) { crusher.process(b, n); });

    std::vector<int> changes;
    for (int f = 0; f < s.frames(); ++f)
    {
        const float level = s.left(f) * 16.0f;
        ASSERT_EQ(level, std::round(level)) << "frame " << f;
        ASSERT_EQ(s.right(f) * 16.0f, std::round(s.right(f) * 16.0f));
        if (f > 0 && s.left(f) != s.left(f - 1))
            changes.push_back(f);
    }
    // A new held value every 10 frames, the nearest level of the input then.
    ASSERT_FALSE(changes.empty());
    for (int f : changes)
    {
        EXPECT_EQ((f + 1) % 10, 0) << f;
        EXPECT_EQ(s.left(f), std::floor(in.samples[2 * f] * 16.0f + 0.5f) / 16.0f);
    }
}

TEST(BitCrusher, MixGlidesToDryAndThenPassesTheInputUnchanged)
{
    BitCrusher crusher;
    crusher.setBits(4.0f);
    crusher.setRate(0.1f);
    crusher.setMix(0.0f, false); // 0.5 per frame
    Stereo s(200);
    fillNoise(s, 0.8f, 5);
    const Stereo in = s;
    crusher.process(s.samples.data(), s.frames());
    EXPECT_NE(s.left(0), in.samples[0]); // frame 0 fully crushed
    for (int f = 2; f < s.frames(); ++f)
    {
        ASSERT_EQ(s.left(f), in.samples[2 * f]) << f;
        ASSERT_EQ(s.right(f), in.samples[2 * f + 1]) << f;
    }
    EXPECT_EQ(crusher.getMix(), 0.0f);

    crusher.setMix(1.0f, true); // 0.00001 per frame: 100000 frames
    Stereo long1(50000);
    crusher.process(long1.samples.data(), long1.frames());
    EXPECT_NEAR(crusher.getMix(), 0.5f, 0.001f);
}

// ---------------------------------------------------------------- ResonatorBank

TEST(ResonatorBank, ImpulseReturnsAfterOnePeriod)
{
    ResonatorBank bank;
    bank.setMix(1.0f);
    bank.setLevel(1.0f);
    Stereo s(400);
    s.left(0) = 1.0f;
    processInBlocks(s, 64, [&](float* b, int n) { bank.process(b, n); });
    // Eight resonators, each passing the input on at once...
    EXPECT_FLOAT_EQ(s.left(0), 8.0f);
    // ...and again one period (100.2 frames at 440 Hz) later, smoothed over
    // a few frames by the spline; the DC blocker takes its small share.
    double weight = 0.0, moment = 0.0;
    for (int f = 60; f < 150; ++f)
    {
        double v = s.left(f); // the echo stands out of the blocker's small tail
        if (v > 0.05)
        {
            weight += v;
            moment += v * f;
        }
    }
    ASSERT_GT(weight, 4.0);
    EXPECT_NEAR(moment / weight, 100.2 + 1.0, 1.0);
    EXPECT_TRUE(allFinite(s.samples));
    EXPECT_EQ(s.right(0), 0.0f);
}

TEST(ResonatorBank, PeaksAtItsFrequency)
{
    for (float hz : {440.0f, 660.0f})
    {
        ResonatorBank bank;
        bank.setMix(1.0f);
        bank.setLevel(0.05f);
        for (int i = 0; i < 8; ++i)
            bank.setFrequency(i, hz);
        Stereo s(44100);
        fillNoise(s, 0.1f, 11);
        processInBlocks(s, 4096, [&](float* b, int n) { bank.process(b, n); });
        std::vector<double> tail = leftChannel(s, 22050); // after the glide
        const double peak = goertzelPower(tail, hz);
        for (float other : {hz * 0.75f, hz * 1.25f, hz * 1.6f})
            EXPECT_GT(peak, 20.0 * goertzelPower(tail, other)) << hz << " vs " << other;
    }
}

TEST(ResonatorBank, RetuningGlidesThePeriodOver10000Frames)
{
    ResonatorBank bank;
    bank.setFrequency(0, 220.0f);
    Stereo s(5000);
    bank.process(s.samples.data(), s.frames());
    EXPECT_NEAR(bank.getPeriod(0), (100.22727f + 200.45454f) / 2.0f, 0.05f);
    EXPECT_NEAR(bank.getPeriod(1), 100.22727f, 1e-4f); // the others stay
    bank.process(s.samples.data(), s.frames());
    bank.process(s.samples.data(), 10);
    EXPECT_EQ(bank.getPeriod(0), 44100.0f / 220.0f);
}

TEST(ResonatorBank, FrequenciesOutOfRangeAreClamped)
{
    ResonatorBank bank;
    bank.setMix(1.0f);
    bank.setLevel(1.0f);
    const float bad[] = {0.0f, -100.0f, 0.1f, 1.0e9f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 440.0f, 30000.0f};
    for (int i = 0; i < 8; ++i)
        bank.setFrequency(i, bad[i]);
    bank.setFrequency(8, 100.0f); // no ninth resonator: ignored
    bank.setFrequency(-1, 100.0f);
    Stereo s(100000);
    fillNoise(s, 0.2f, 21);
    processInBlocks(s, 4096, [&](float* b, int n) { bank.process(b, n); });
    EXPECT_TRUE(allFinite(s.samples));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_GE(bank.getPeriod(i), 2.0f) << i;
        EXPECT_LT(bank.getPeriod(i), 88200.0f) << i;
    }
    EXPECT_FLOAT_EQ(bank.getPeriod(6), 44100.0f / 440.0f);
}

TEST(ResonatorBank, LongBlocksAreProcessedInChunks)
{
    ResonatorBank bank;
    bank.setMix(0.33f);
    bank.setLevel(0.025f);
    Stereo s(100000); // more than one line's length in one call
    fillNoise(s, 0.3f, 8);
    bank.process(s.samples.data(), s.frames());
    EXPECT_TRUE(allFinite(s.samples));
    double late = 0.0;
    for (int f = 90000; f < 100000; ++f)
        late += std::fabs(s.left(f));
    EXPECT_GT(late, 0.0);
}

// ---------------------------------------------------------------- all units

TEST(EffectUnits, OutputStaysFiniteUnderLoudRandomInput)
{
    // The engine's settings, fed loud noise for ten seconds in device blocks.
    DenormalGuard denormals;
    ScopedRandomCounter rc(31337);
    DelayEffect delay;
    delay.setDelayTime(0.66f);
    delay.setDrive(0.66f);
    delay.setMix(0.33f);
    std::unique_ptr<GrainDelay> grainA(new GrainDelay), grainB(new GrainDelay);
    grainA->setDensity(0.66f);
    grainA->setGrainLength(2.0f);
    grainA->setSpeed(0.5f);
    grainA->allocateGainBuffer(88200);
    grainB->setDensity(1.0f);
    grainB->setGrainLength(2.0f);
    grainB->setSpeed(2.0f);
    grainB->allocateGainBuffer(88200);
    BitCrusher crusher;
    crusher.setBits(4.0f);
    crusher.setRate(0.1f);
    crusher.setMix(0.0f, false);
    std::unique_ptr<ResonatorBank> bank(new ResonatorBank);
    bank->setMix(0.33f);
    bank->setLevel(0.025f);
    const float tuning[8] = {65.4f, 73.4f, 82.4f, 98.0f, 110.0f, 130.8f, 146.8f, 164.8f};
    for (int i = 0; i < 8; ++i)
        bank->setFrequency(i, tuning[i]);
    SynthFilter filter;

    Stereo block(4096);
    for (int b = 0; b < 108; ++b)
    {
        fillNoise(block, 4.0f, 1000u + static_cast<uint32_t>(b));
        for (int f = 0; f < block.frames(); ++f)
        {
            filter.set(50.0f + 20000.0f * std::fabs(block.right(f)) / 4.0f, 1.2f); // beyond stable
            float y = filter.process(block.left(f));
            block.left(f) = y;
        }
        ASSERT_TRUE(allFinite(block.samples)) << "filter, block " << b;
        grainA->process(block.samples.data(), block.frames());
        grainB->process(block.samples.data(), block.frames());
        delay.process(block.samples.data(), block.frames());
        crusher.process(block.samples.data(), block.frames());
        bank->process(block.samples.data(), block.frames());
        ASSERT_TRUE(allFinite(block.samples)) << "block " << b;
    }
}

TEST(DenormalGuard, FlushesDenormalsWhileItLivesOnly)
{
    volatile float tiny = 1.0e-39f; // below the smallest normal float
    volatile float half = 0.5f;
    ASSERT_NE(tiny * half, 0.0f);
    {
        DenormalGuard outer;
        EXPECT_EQ(tiny * half, 0.0f);
        {
            DenormalGuard inner; // nesting keeps the flushing mode
        }
        EXPECT_EQ(tiny * half, 0.0f);
    }
    EXPECT_NE(tiny * half, 0.0f);
}
