// Tweeners: delays, the end value, easing curves; two-float normalisation.
#include <gtest/gtest.h>

#include "Zolkit/Tweener.h"
#include "Zolkit/TwoFloats.h"

TEST(Tweener, NegativeProgressDelaysTheStart)
{
    float value = 99.0f;
    Tweener<float> t;
    t.target = &value;
    t.from = 10.0f;
    t.to = 20.0f;
    t.progress = -0.5f;
    t.speed = 0.25f;
    t.update(1.0f);
    EXPECT_EQ(t.progress, -0.25f);
    EXPECT_EQ(value, 99.0f); // not started yet
    t.update(1.0f);
    EXPECT_EQ(t.progress, 0.0f);
    EXPECT_EQ(value, 10.0f);
    t.update(1.0f);
    EXPECT_EQ(value, 12.5f);
}

TEST(Tweener, OvershootStopsExactlyAtTheEndForEveryEasing)
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tweener<float> linear;
    ExpTweener exp;
    LogTweener log;
    Tweener<float>* all[] = {&linear, &exp, &log};
    float* targets[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
    {
        all[i]->target = targets[i];
        all[i]->from = 0.3f;
        all[i]->to = 0.7f;
        // Four steps of 0.3 would reach 1.2. Each easing is expected to clamp progress to 1 and
        // leave the target exactly at the to value.
        all[i]->speed = 0.3f;
        for (int step = 0; step < 4; ++step)
            all[i]->update(1.0f);
        EXPECT_EQ(all[i]->progress, 1.0f);
        EXPECT_EQ(*targets[i], 0.7f) << i;
        EXPECT_TRUE(all[i]->finished());
    }
}

TEST(Tweener, EasedCurves)
{
    float value = 0.0f;
    ExpTweener exp;
    exp.target = &value;
    exp.from = 0.0f;
    exp.to = 1.0f;
    exp.speed = 0.5f;
    exp.update(1.0f);
    EXPECT_FLOAT_EQ(value, 0.1f); // slow start: e(0.5) = 0.5 / 5

    LogTweener log;
    log.target = &value;
    log.from = 0.0f;
    log.to = 1.0f;
    log.speed = 0.5f;
    log.update(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f / (0.5f + 0.5f * 0.33333337f)); // fast start: 0.75
    EXPECT_GT(value, 0.74f);
}

TEST(Tweener, TwoFloatsMoveComponentByComponent)
{
    TwoFloats p;
    Tweener<TwoFloats> t;
    t.target = &p;
    t.from = TwoFloats(0.0f, 100.0f);
    t.to = TwoFloats(10.0f, -100.0f);
    t.speed = 0.25f;
    // With speed 0.25 and a step of 2, progress is 0.5, which puts x halfway from 0 to 10 and y
    // halfway from 100 to −100.
    t.update(2.0f); // a step of 2 moves twice as far
    EXPECT_EQ(p, TwoFloats(5.0f, 0.0f));
}

TEST(TwoFloats, NormalisedAndScalarOperators)
{
    EXPECT_EQ(TwoFloats(3.0f, 4.0f).normalised(), TwoFloats(0.6f, 0.8f));
    // A zero vector is expected to normalise to zero, not to a division by its zero length.
    EXPECT_EQ(TwoFloats(0.0f, 0.0f).normalised(), TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(TwoFloats(0.0f, -2.0f).normalised(), TwoFloats(0.0f, -1.0f));
    // The scalar is applied to each component on its own.
    EXPECT_EQ(2.0f + TwoFloats(1.0f, -1.0f), TwoFloats(3.0f, 1.0f));
    EXPECT_EQ(2.0f * TwoFloats(1.5f, -1.0f), TwoFloats(3.0f, -2.0f));
}
