/*
 * Checks the particle burst through its public list. emit adds a burst of 32 particles built from
 * four random draws each, and a size check decides once per call whether the whole burst is taken.
 * update flies each particle straight and burns its life by speed, draw gives rotated sprites that
 * shrink and fade, and clear frees the storage. ScopedRandomCounter pins the shared Random
 * counter, so each expected value is recomputed with Random::hashToFloat at a known index rather
 * than copied from a run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Zolkit/Random.h"
#include "src/games/common/ParticleBurst.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// Builds a particle heading along +x with the given speed and image Player1, leaving every other
// field at its default.
Particle particleWithSpeed(float speed)
{
    Particle p;
    p.imageName = L"Player1";
    p.directionX = 1.0f;
    p.speed = speed;
    return p;
}
}

TEST(ParticleBurst, EmitDrawsFourValuesPerParticleInOrder)
{
    // With the counter at 1000, particle i reads indices 1000 + 4i + 1 to 1000 + 4i + 4, as the
    // loop below expects, so the last draw is at 1128.
    ScopedRandomCounter counter(1000);
    ParticleBurst burst;
    burst.emit(TwoFloats(10.0f, 20.0f), L"Player2");

    ASSERT_EQ(burst.particles.size(), 32u);
    EXPECT_EQ(Random::instance().getCounter(), 1000 + 32 * 4);

    const float pi = 3.14159265f;
    // Only the first and last particles are checked: particle 0 uses indices 1001 to 1004 and
    // particle 31 uses 1125 to 1128.
    for (int i : {0, 31})
    {
        const Particle& p = burst.particles[static_cast<size_t>(i)];
        int base = 1000 + i * 4;
        float a = Random::hashToFloat(base + 1) * 2.0f * pi;
        EXPECT_EQ(p.imageName, L"Player2");
        EXPECT_EQ(p.x, 10.0f);
        EXPECT_EQ(p.y, 20.0f);
        // The direction is (sin a, cos a), so it has length one whatever the draw.
        EXPECT_EQ(p.directionX, std::sin(a));
        EXPECT_EQ(p.directionY, std::cos(a));
        // The second draw d is mapped as 0.25 + d × 5.75, so a draw of 0.5 gives 3.125.
        EXPECT_EQ(p.speed, 0.25f + Random::hashToFloat(base + 2) * (6.0f - 0.25f));
        EXPECT_EQ(p.life, 1.0f);
        EXPECT_EQ(p.angle, Random::hashToFloat(base + 3) * 2.0f * pi);
        // Spin is d × 0.01 - 0.005, centred on zero.
        EXPECT_EQ(p.spin, Random::hashToFloat(base + 4) * 0.01f - 0.005f);
    }
}

TEST(ParticleBurst, LimitIsTestedOncePerEmission)
{
    ScopedRandomCounter counter(7);
    ParticleBurst burst;
    for (int i = 0; i < 15; ++i)
        burst.emit(TwoFloats(0.0f, 0.0f), L"Player1");
    // 15 bursts give 480 particles; the 31 added by hand make 511.
    for (int i = 0; i < 31; ++i)
        burst.particles.push_back(particleWithSpeed(1.0f));
    ASSERT_EQ(burst.particles.size(), 511u);

    burst.emit(TwoFloats(0.0f, 0.0f), L"Player1");
    // The burst is taken whole and not trimmed to fit: 511 + 32 = 543.
    EXPECT_EQ(burst.particles.size(), 543u);

    int before = Random::instance().getCounter();
    burst.emit(TwoFloats(0.0f, 0.0f), L"Player1");
    EXPECT_EQ(burst.particles.size(), 543u);
    EXPECT_EQ(Random::instance().getCounter(), before); // a refused burst draws nothing

    // Once enough have died, bursts are taken again.
    burst.particles.resize(500);
    burst.emit(TwoFloats(0.0f, 0.0f), L"Player1");
    EXPECT_EQ(burst.particles.size(), 532u);
}

TEST(ParticleBurst, ParticlesFlyStraightAndDieByTheirSpeed)
{
    ParticleBurst burst;
    burst.particles.push_back(particleWithSpeed(0.25f)); // the slowest
    burst.particles.push_back(particleWithSpeed(6.0f));  // the fastest
    burst.particles[1].directionX = 0.6f;
    burst.particles[1].directionY = 0.8f;
    burst.particles[1].spin = 0.004f;

    // Expected lifetimes from the same float arithmetic.
    auto updatesToLive = [](float speed) {
        float life = 1.0f;
        int n = 0;
        while (life > 0.0f)
        {
            life -= speed / (6.0f * 6.0f) * 0.33f;
            ++n;
        }
        return n;
    };
    int slow = updatesToLive(0.25f);
    int fast = updatesToLive(6.0f);
    ASSERT_LT(fast, slow);

    // One update moves a particle by its speed along its direction (0.25 along x here) and turns
    // it by its spin.
    burst.update();
    EXPECT_EQ(burst.particles[0].life, 1.0f - 0.25f / 36.0f * 0.33f);
    EXPECT_EQ(burst.particles[0].x, 0.25f);
    EXPECT_EQ(burst.particles[0].y, 0.0f);
    EXPECT_EQ(burst.particles[1].angle, 0.004f);

    // After fast - 1 updates in all, the fast particle still lives; the next update removes it,
    // the same update in which its life reaches zero.
    for (int i = 1; i < fast - 1; ++i)
        burst.update();
    ASSERT_EQ(burst.particles.size(), 2u);
    // Zero drift: still on its straight line.
    EXPECT_NEAR(burst.particles[1].y / burst.particles[1].x, 0.8f / 0.6f, 1e-4);
    burst.update();
    ASSERT_EQ(burst.particles.size(), 1u);
    // The removal keeps the slow particle, now at index 0.
    EXPECT_EQ(burst.particles[0].speed, 0.25f);

    for (int i = fast; i < slow - 1; ++i)
        burst.update();
    EXPECT_EQ(burst.particles.size(), 1u);
    burst.update();
    EXPECT_TRUE(burst.particles.empty());
}

TEST(ParticleBurst, DrawsCentredShrinkingSpritesShiftedByTheOffset)
{
    ParticleBurst burst;
    Particle young = particleWithSpeed(1.0f);
    young.x = 300.0f;
    young.y = 200.0f;
    young.life = 0.75f;
    young.angle = 0.5f;
    Particle old = young;
    old.life = 0.25f;
    burst.particles = {young, old};

    RecordingDrawer drawer;
    burst.draw(drawer, TwoFloats(100.0f, 50.0f));
    auto calls = drawer.callsTo("drawImageRotated");
    ASSERT_EQ(calls.size(), 2u);

    // Scale is 0.66 × life. The sprite corner sits 32 × scale up and left of the particle, then
    // the offset is subtracted: for x, 300 - 15.84 - 100 = 184.16.
    float s = 0.66f * 0.75f;
    EXPECT_EQ(calls[0].names[0], L"Player1");
    EXPECT_EQ(calls[0].positions[0], TwoFloats(300.0f - 32.0f * s - 100.0f, 200.0f - 32.0f * s - 50.0f));
    EXPECT_EQ(calls[0].positions[1], TwoFloats(32.0f, 32.0f));
    EXPECT_EQ(calls[0].positions[2], TwoFloats(s, s));
    EXPECT_EQ(calls[0].numbers[0], 0.5f);
    EXPECT_EQ(calls[0].alphas[0], 2.0f - 2.0f * 0.75f); // fading in
    EXPECT_EQ(calls[1].alphas[0], 0.25f);               // fading out
}

TEST(ParticleBurst, ClearEmptiesTheBurst)
{
    ScopedRandomCounter counter(3);
    ParticleBurst burst;
    burst.emit(TwoFloats(1.0f, 1.0f), L"Star");
    burst.clear();
    EXPECT_TRUE(burst.particles.empty());
    // Zero capacity shows that clear releases the storage, not just the elements.
    EXPECT_EQ(burst.particles.capacity(), 0u);
}
