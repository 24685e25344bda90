/*
 * Checks three ball kinds against exact numbers. LargeBall damps its velocity, is pulled with a
 * capped force and keeps a trail; KelvaraBall::Ball clamps to the arena and admits pockets only
 * through a band; SmallBall pushes off neighbours and can be carried by a tween. Each test places
 * a ball, sets its velocity directly and calls update with a list of pullers and the 1280x720
 * area. Expected values are written as the same float products the code should compute, so most
 * checks can use exact equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "src/games/ball/KelvaraBallBall.h"
#include "src/games/common/LargeBall.h"
#include "src/games/common/SmallBall.h"
#include "support/RecordingDrawer.h"

namespace
{
// Arena passed to every update; the clamp cases below derive from it, e.g. the right bound at the
// centre band is 1280 - 36 = 1244.
const TwoFloats area(1280.0f, 720.0f);

// Builds a player piece at (x, y) with the given attract and repel; energy keeps its constructed
// value, which the energy test relies on for the rested piece.
std::shared_ptr<KelvaraBall::Player> piece(float x, float y, float attract, float repel)
{
    auto p = std::make_shared<KelvaraBall::Player>(TwoFloats(x, y), L"Player1", L"LeftTeamIcon");
    p->attract = attract;
    p->repel = repel;
    return p;
}
}

// With no pullers the velocity is damped before it moves the ball: (4, -2) becomes (3.8, -1.9), so
// the ball ends at (103.8, 98.1).
TEST(LargeBall, UnpulledBallGlidesAndSlowsByFivePercent)
{
    LargeBall ball(TwoFloats(100.0f, 100.0f));
    ball.velocity = TwoFloats(4.0f, -2.0f);
    ball.update({}, area);
    EXPECT_EQ(ball.velocity, TwoFloats(4.0f * 0.95f, -2.0f * 0.95f));
    EXPECT_EQ(ball.position, TwoFloats(100.0f + 4.0f * 0.95f, 100.0f - 2.0f * 0.95f));
    EXPECT_EQ(ball.trailPoints.back(), ball.position);
    // The oldest trail point is still the start, and the newest follows the ball.
    EXPECT_EQ(ball.trailPoints.front(), TwoFloats(100.0f, 100.0f));
}

TEST(LargeBall, PullIsCappedAndReachesOnlyWithinRadiusAndAboveThreshold)
{
    struct Case { float px; float f; TwoFloats expectedForce; };
    // Each puller sits on the ball's row, so the force is offset * factor * 0.006. At 10 away this
    // gives 0.06, and at 283 away 1.698, still under the cap. At 384 away it is out of reach and
    // gives zero. A factor of 0.15 is not above the threshold and gives zero. A factor of -0.5 at
    // 100 away gives -0.3, pushing the ball away.
    const Case cases[] = {
        {110.0f, 1.0f, {10.0f * 1.0f * 0.006f, 0.0f}},
        {383.0f, 1.0f, {283.0f * 1.0f * 0.006f, 0.0f}}, // stronger farther away
        {484.0f, 1.0f, {0.0f, 0.0f}},   // 384 away: out of reach
        {200.0f, 0.15f, {0.0f, 0.0f}},  // at the threshold: no effect
        {200.0f, -0.5f, {100.0f * -0.5f * 0.006f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        LargeBall ball(TwoFloats(100.0f, 100.0f));
        ball.update({BallPuller{TwoFloats(c.px, 100.0f), c.f}}, area);
        EXPECT_EQ(ball.force, c.expectedForce) << c.px;
    }

    // Two pulls adding beyond 2 are scaled to length 2.
    LargeBall ball(TwoFloats(500.0f, 500.0f));
    // Each pull is 300 * 0.006 = 1.8 on its own axis, so the sum (1.8, 1.8) has length about 2.55
    // and is scaled down to length 2.
    ball.update({BallPuller{TwoFloats(800.0f, 500.0f), 1.0f}, BallPuller{TwoFloats(500.0f, 800.0f), 1.0f}}, area);
    EXPECT_NEAR(std::sqrt(ball.force.x * ball.force.x + ball.force.y * ball.force.y), 2.0f, 1e-6);
    EXPECT_EQ(ball.force.x, ball.force.y);
    // No damping under force: velocity accumulates.
    ball.update({BallPuller{TwoFloats(800.0f, 500.0f), 1.0f}, BallPuller{TwoFloats(500.0f, 800.0f), 1.0f}}, area);
    // A second update adds force to the undamped velocity again, so velocity exceeds a single
    // step's force.
    EXPECT_GT(ball.velocity.x, ball.force.x);
}

TEST(LargeBall, OppositeEqualPullsCancelAndTheBallIsDamped)
{
    LargeBall ball(TwoFloats(640.0f, 360.0f));
    ball.velocity = TwoFloats(1.0f, 0.0f);
    // Pulls 100 away on either side give +0.6 and -0.6, which cancel to zero force; the ball is
    // then treated as unpulled and 1 is damped to 0.95.
    ball.update({BallPuller{TwoFloats(540.0f, 360.0f), 1.0f}, BallPuller{TwoFloats(740.0f, 360.0f), 1.0f}}, area);
    EXPECT_EQ(ball.force, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(ball.velocity, TwoFloats(0.95f, 0.0f));
}

TEST(LargeBall, ResetLeavesNoTrailStreak)
{
    LargeBall ball(TwoFloats(0.0f, 0.0f));
    ball.velocity = TwoFloats(3.0f, 3.0f);
    for (int i = 0; i < 10; ++i)
        ball.update({}, area);
    // Reset fills every trail point with the new position, so the next draw shows no line from the
    // old one.
    ball.reset(TwoFloats(640.0f, 360.0f));
    EXPECT_EQ(ball.velocity, TwoFloats(0.0f, 0.0f));
    for (const TwoFloats& p : ball.trailPoints)
        EXPECT_EQ(p, TwoFloats(640.0f, 360.0f));

    RecordingDrawer drawer;
    ball.draw(drawer);
    // One trail line, then one ball image.
    ASSERT_EQ(drawer.calls.size(), 2u);
    EXPECT_EQ(drawer.calls[0].slot, "drawConnectedLines");
    EXPECT_EQ(drawer.calls[0].names[0], L"TrailLine");
    // The trail call carries 48 widths, rising from 0 at the tail.
    ASSERT_EQ(drawer.calls[0].numbers.size(), 48u);
    EXPECT_EQ(drawer.calls[0].numbers[0], 0.0f);
    float x = 47.0f / 48.0f;
    // The last width is 17 scaled by an eased fraction: x = 47/48 ≈ 0.979 gives 0.979 / (0.979 +
    // 0.0069) ≈ 0.993, so about 16.88.
    EXPECT_EQ(drawer.calls[0].numbers[47], 17.0f * (x / (x + (1.0f - x) / 3.0f)));
    EXPECT_EQ(drawer.calls[1].names[0], L"Ball");
    // The ball image is placed 16 up and left of the ball's centre at (640, 360).
    EXPECT_EQ(drawer.calls[1].positions[0], TwoFloats(624.0f, 344.0f));
}

TEST(KelvaraBallBall, ArenaBoundsLetTheBallIntoThePocketsOnlyThroughTheBand)
{
    struct Case { TwoFloats start; TwoFloats velocity; TwoFloats expected; };
    const Case cases[] = {
        {{100.0f, 200.0f}, {-10.0f, 0.0f}, {96.0f, 200.0f}},   // outside the band: 96 from the edge
        {{100.0f, 360.0f}, {-70.0f, 0.0f}, {36.0f, 360.0f}},   // inside the band
        {{50.0f, 430.0f}, {0.0f, 20.0f}, {50.0f, 440.0f}},     // in the pocket: y to h/2 + 80
        {{640.0f, 60.0f}, {0.0f, -10.0f}, {640.0f, 56.0f}},
        {{1200.0f, 360.0f}, {100.0f, 0.0f}, {1244.0f, 360.0f}},
    };
    // Each case is one damped step followed by the clamp. 100 - 9.5 = 90.5 is held at 96. In the
    // band, 100 - 66.5 = 33.5 is held at 36. In the pocket, 430 + 19 = 449 is held at 440. At the
    // top, 50.5 is held at 56. At the right, 1295 is held at 1244.
    for (const Case& c : cases)
    {
        KelvaraBall::Ball ball(c.start);
        ball.velocity = c.velocity;
        ball.update({}, area);
        EXPECT_EQ(ball.position, c.expected) << c.start.x << "," << c.start.y;
    }
    // The clamp keeps the velocity.
    KelvaraBall::Ball ball(TwoFloats(100.0f, 200.0f));
    ball.velocity = TwoFloats(-10.0f, 0.0f);
    ball.update({}, area);
    // The clamp moves only the position; the velocity is still the damped -10 * 0.95.
    EXPECT_EQ(ball.velocity, TwoFloats(-9.5f, 0.0f));
}

TEST(KelvaraBallBall, PiecesWithoutEnergyDoNotPull)
{
    auto tired = piece(700.0f, 360.0f, 1.0f, 0.0f);
    tired->energy = 0.0f;
    auto rested = piece(600.0f, 360.0f, 1.0f, 0.0f);
    KelvaraBall::Ball ball(TwoFloats(640.0f, 360.0f));
    // The tired piece, 60 to the right, has no energy and adds nothing, so only the rested piece
    // 40 to the left pulls: -40 * 0.006 = -0.24.
    ball.update({tired, rested}, area);
    EXPECT_EQ(ball.force, TwoFloats(-40.0f * 1.0f * 0.006f, 0.0f));
}

namespace
{
// Replaces the base clamp with one that only keeps x within 12 of each side, leaving y free for
// the push-apart checks.
class BoxedSmallBall : public SmallBall
{
public:
    using SmallBall::SmallBall;

protected:
    void clampToBounds(const TwoFloats& size) override
    {
        if (position.x > size.x - 12.0f)
            position.x = size.x - 12.0f;
        if (position.x < 12.0f)
            position.x = 12.0f;
    }
};
}

TEST(SmallBall, OverlappingBallsArePushedApartOneNeighbourPerUpdate)
{
    std::vector<std::shared_ptr<BoxedSmallBall>> balls = {
        std::make_shared<BoxedSmallBall>(TwoFloats(100.0f, 100.0f)),
        std::make_shared<BoxedSmallBall>(TwoFloats(110.0f, 100.0f)),
        std::make_shared<BoxedSmallBall>(TwoFloats(90.0f, 100.0f)),
    };
    // Ball 0 reacts only to ball 1, 10 away on its right, and moves itself 14 to the left to 86.
    // Ball 1 is not moved, and ball 2, now 4 away, waits for a later update.
    balls[0]->update({}, balls, area);
    // Only the first close neighbour (ball 1, 10 away) is handled.
    EXPECT_EQ(balls[0]->position, TwoFloats(86.0f, 100.0f));
    EXPECT_EQ(balls[1]->position, TwoFloats(110.0f, 100.0f));

    // Coinciding balls do not move.
    std::vector<std::shared_ptr<BoxedSmallBall>> twins = {
        std::make_shared<BoxedSmallBall>(TwoFloats(50.0f, 50.0f)),
        std::make_shared<BoxedSmallBall>(TwoFloats(50.0f, 50.0f)),
    };
    // Balls at the same point have no direction between them, so neither moves.
    twins[0]->update({}, twins, area);
    EXPECT_EQ(twins[0]->position, TwoFloats(50.0f, 50.0f));
}

TEST(SmallBall, TweenCarriesTheBallPastPhysicsWithItsTrail)
{
    // SmallBall's update also takes the list of all balls, for the push-apart.
    std::vector<std::shared_ptr<SmallBall>> balls = {std::make_shared<SmallBall>(TwoFloats(200.0f, 200.0f))};
    SmallBall& ball = *balls[0];
    EXPECT_FALSE(ball.tweening());
    ball.startTween(TwoFloats(300.0f, 200.0f));
    int updates = 0;
    // The loop is capped at 1000 updates so a tween that never ends fails the test instead of
    // hanging it.
    while (ball.tweening() && updates < 1000)
    {
        ball.update({BallPuller{TwoFloats(200.0f, 300.0f), 1.0f}}, balls, area);
        ++updates;
        // While tweening, the puller 100 below is ignored and the trail keeps following the
        // carried ball.
        EXPECT_EQ(ball.force, TwoFloats(0.0f, 0.0f));
        EXPECT_EQ(ball.trailPoints.back(), ball.position);
    }
    // As many updates as the tween's float steps take.
    float progress = 0.0f;
    int expected = 0;
    // The tween steps by 0.02 in float arithmetic, capped at 1. The test counts steps the same way
    // rather than assuming 50, since rounding can add a step.
    while (progress < 1.0f)
    {
        progress = progress + 0.02f;
        if (progress > 1.0f)
            progress = 1.0f;
        ++expected;
    }
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(ball.position, TwoFloats(300.0f, 200.0f));
    // A SmallBall's trail holds 8 widths.
    EXPECT_EQ(ball.trailWidths.size(), 8u);
}
