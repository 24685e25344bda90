// The loop's time arithmetic on a fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "Zolkit/FrameClock.h"

namespace
{
// Runs one frame as the loop does and returns how many update steps it took.
int frame(FrameClock& clock, std::uint32_t now)
{
    clock.advance(now);
    int steps = 0;
    while (clock.stepDue())
    {
        ++steps;
        clock.consumeStep();
    }
    return steps;
}

// Brings the clock to a steady 60 frames per second.
std::uint32_t settle(FrameClock& clock, std::uint32_t start = 1000)
{
    std::uint32_t now = start;
    frame(clock, now);
    for (int i = 0; i < 600; ++i)
    {
        now += (i % 3 == 2) ? 16 : 17; // 16.67 ms on average
        frame(clock, now);
    }
    return now;
}
}

TEST(FrameClock, NeverMoreThanOneStepPerFrame)
{
    FrameClock clock;
    std::uint32_t now = settle(clock);
    for (std::uint32_t ms : {1u, 16u, 17u, 33u, 50u, 100u, 500u, 5000u, 17u, 0u, 250u})
    {
        now += ms;
        EXPECT_LE(frame(clock, now), 1) << ms << " ms frame";
        EXPECT_LE(clock.getAccumulator(), FrameClock::maxAccumulated);
    }
}

TEST(FrameClock, AHundredMillisecondFrameAdvancesExactlyOneStep)
{
    FrameClock clock;
    std::uint32_t now = settle(clock);
    const float before = clock.getSmoothedFrameTime();
    EXPECT_EQ(frame(clock, now + 100), 1);
    // The frame time is filtered, not taken whole.
    const float expected = before + (0.1f - before) * 0.03125f;
    EXPECT_EQ(clock.getSmoothedFrameTime(), expected);
    EXPECT_LT(clock.getSmoothedFrameTime(), 0.02f);
}

TEST(FrameClock, BelowFortyEightFramesTheGameSlowsDown)
{
    // 20 frames per second for ten seconds: 200 steps (3.3 s of game time),
    // not the 600 that catching up would take.
    FrameClock clock;
    std::uint32_t now = settle(clock);
    int steps = 0;
    for (int i = 0; i < 200; ++i)
        steps += frame(clock, now += 50);
    EXPECT_EQ(steps, 200);
}

TEST(FrameClock, FastFramesShareTheSteps)
{
    // 120 frames per second for two seconds: about 120 steps, each drawn
    // twice with a growing interpolation factor.
    FrameClock clock;
    std::uint32_t now = settle(clock);
    for (int i = 0; i < 600; ++i) // let the filter settle at the new rate
        frame(clock, now += (i % 3 == 2) ? 9 : 8);
    int steps = 0;
    for (int i = 0; i < 240; ++i)
    {
        now += (i % 3 == 2) ? 9 : 8;
        steps += frame(clock, now);
        EXPECT_GE(clock.interpolation(), 0.0f);
        EXPECT_LT(clock.interpolation(), 1.0f);
    }
    EXPECT_NEAR(steps, 120, 3);
}

TEST(FrameClock, SmoothingFollowsTheFormulaInSinglePrecision)
{
    FrameClock clock;
    EXPECT_EQ(clock.getSmoothedFrameTime(), 0.016666668f);
    clock.advance(40); // dt 0.04 s from the start
    float s = 0.016666668f + (0.04f - 0.016666668f) * 0.03125f;
    EXPECT_EQ(clock.getSmoothedFrameTime(), s);
    EXPECT_EQ(clock.getAccumulator(), s);
    EXPECT_EQ(clock.interpolation(), s / 0.016666668f);
    clock.resetSmoothing();
    EXPECT_EQ(clock.getSmoothedFrameTime(), 0.016666668f);
    EXPECT_EQ(clock.getAccumulator(), s); // a reset leaves the accumulator alone
}

TEST(FrameClock, FirstFrameFromZeroIsAbsorbedByTheCap)
{
    FrameClock clock;
    EXPECT_EQ(frame(clock, 5000), 1); // five seconds since "tick 0"
    EXPECT_FLOAT_EQ(clock.getAccumulator(), 0.020833334f - 0.016666668f);
}

TEST(FrameClock, TickWrapGivesASmallPositiveFrameTime)
{
    FrameClock clock;
    clock.advance(0xFFFFFFF0u);
    const float before = clock.getSmoothedFrameTime();
    clock.advance(0x10u); // 32 ms later, past the wrap
    EXPECT_EQ(clock.getLastTicks(), 0x10u);
    EXPECT_EQ(clock.getSmoothedFrameTime(), before + (0.032f - before) * 0.03125f);
}
