/*
 * Tests RopePlayer: choosing the nearest anchor within reach, and a capped pull feeding a velocity
 * that glides and decays. It also covers pushing the piece off anchors, resetting on a new
 * position, and laying and drawing the rope as 64 points of rising width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src/games/common/RopePlayer.h"
#include "support/RecordingDrawer.h"
#include "support/TestGeometry.h"

TEST(RopePlayer, TheRopeGoesToTheNearestAnchorStrictlyWithinReach)
{
    const TwoFloats at(0.0f, 0.0f);
    struct Case
    {
        const char* what;
        std::vector<TwoFloats> anchors;
        int expected;
    };
    // Reach is 384 and strict, so an anchor exactly 384 away is refused. -1 means none, and on a
    // tie the earlier anchor wins.
    const Case cases[] = {
        {"none", {}, -1},
        {"exactly 384 away", {{384, 0}}, -1},
        {"just inside 384", {{383.99f, 0}}, 0},
        {"the nearer of two", {{300, 0}, {0, -200}}, 1},
        {"equal distances: the earlier", {{0, 200}, {200, 0}, {-200, 0}}, 0},
        {"far ones skipped", {{1000, 0}, {0, 1000}, {100, 100}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RopePlayer::nearestAnchor(c.anchors, at), c.expected) << c.what;
}

TEST(RopePlayer, ThePullIsCappedButTheSpeedIsNot)
{
    RopePlayer p(TwoFloats(0.0f, 0.0f), L"Player1");
    p.addPull(TwoFloats(100000.0f, 0.0f), 1.0f); // 600 units of pull
    p.move(3.0f);
    // The 600 units of pull are cut to an acceleration of 8, which goes straight into velocity on
    // a pulled update.
    EXPECT_EQ(p.acceleration, TwoFloats(8.0f, 0.0f));
    EXPECT_EQ(p.velocity, TwoFloats(8.0f, 0.0f));
    for (int i = 0; i < 9; ++i)
    {
        // Acceleration is cleared by hand so each update carries one capped pull; ten of them
        // build a velocity of 80 with no speed limit.
        p.acceleration = TwoFloats(0.0f, 0.0f);
        p.addPull(TwoFloats(100000.0f, 0.0f), 1.0f);
        p.move(3.0f);
    }
    EXPECT_EQ(p.velocity, TwoFloats(80.0f, 0.0f));

    // Unpulled, it keeps gliding and loses 5 percent per update.
    p.acceleration = TwoFloats(0.0f, 0.0f);
    TwoFloats before = p.position;
    p.move(3.0f);
    // Without pull the velocity is multiplied by 0.95, and the position moves by the damped value,
    // 76.
    EXPECT_EQ(p.velocity, TwoFloats(80.0f * 0.95f, 0.0f));
    EXPECT_EQ(p.position, TwoFloats(before.x + 80.0f * 0.95f, 0.0f));

    // The stick adds its step on top of the velocity.
    p.velocity = TwoFloats(0.0f, 0.0f);
    p.stickX = -1.0f;
    p.stickY = 0.5f;
    before = p.position;
    p.move(3.0f);
    // The stick step is the stick value times the argument to move, 3: -1 gives -3 and 0.5 gives
    // 1.5.
    EXPECT_EQ(p.position, TwoFloats(before.x - 3.0f, before.y + 1.5f));
}

TEST(RopePlayer, AnAnchorPushesThePieceOutToSeventySixKeepingItsSpeed)
{
    const std::vector<TwoFloats> anchors = {{1000.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 0.0f}};
    RopePlayer p(TwoFloats(50.0f, 0.0f), L"Player1");
    p.velocity = TwoFloats(5.0f, 1.0f);
    // The piece at 50 is 50 from the anchor at 100, inside 76, so it is moved along that line out
    // to 24. The anchor at 0 is then 24 away and is left alone.
    p.keepOffAnchors(anchors);
    // Only the first anchor that is too close is handled, even when that
    // pushes the piece onto another.
    EXPECT_FLOAT_EQ(p.position.x, 100.0f - 76.0f);
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(p.velocity, TwoFloats(5.0f, 1.0f));
    EXPECT_LT(distance(p.position, anchors[2]), 76.0f);

    // At 76 and beyond nothing moves; on the very centre nothing moves either.
    RopePlayer off(TwoFloats(24.0f, 0.0f), L"Player1");
    // 24 is exactly 76 from the anchor, so nothing moves. On the centre there is no direction to
    // push in.
    off.keepOffAnchors({TwoFloats(100.0f, 0.0f)});
    EXPECT_EQ(off.position, TwoFloats(24.0f, 0.0f));
    RopePlayer centre(TwoFloats(100.0f, 0.0f), L"Player1");
    centre.keepOffAnchors({TwoFloats(100.0f, 0.0f)});
    EXPECT_EQ(centre.position, TwoFloats(100.0f, 0.0f));
}

TEST(RopePlayer, ResetStopsThePieceAndCentresTheStickButKeepsTheTriggers)
{
    RopePlayer p(TwoFloats(0.0f, 0.0f), L"Player2");
    p.velocity = TwoFloats(3.0f, 4.0f);
    p.acceleration = TwoFloats(1.0f, 1.0f);
    p.stickX = 1.0f;
    p.stickY = -1.0f;
    p.attract = 1.0f;
    p.repel = -0.5f;
    // Without reset only the position changes; velocity and stick stay.
    p.setPosition(TwoFloats(10.0f, 20.0f), false);
    EXPECT_EQ(p.velocity, TwoFloats(3.0f, 4.0f));
    EXPECT_EQ(p.stickX, 1.0f);
    p.setPosition(TwoFloats(30.0f, 40.0f), true);
    EXPECT_EQ(p.position, TwoFloats(30.0f, 40.0f));
    EXPECT_EQ(p.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(p.acceleration, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(p.stickX, 0.0f);
    EXPECT_EQ(p.stickY, 0.0f);
    EXPECT_EQ(p.attract, 1.0f);
    EXPECT_EQ(p.repel, -0.5f);
}

TEST(RopePlayer, TheRopeRunsFromThePieceToTheAnchorWideningTowardsIt)
{
    RopePlayer p(TwoFloats(10.0f, 20.0f), L"Player1");
    ASSERT_EQ(p.ropePoints.size(), 64u);
    EXPECT_EQ(p.ropeWidths.front(), 4.0f);
    EXPECT_EQ(p.ropeWidths.back(), 46.0f);
    // Widths run from 4 to 46 and grow eased, so the midpoint stays below 12.4, a fifth of the way
    // up.
    EXPECT_LT(p.ropeWidths[32], 4.0f + 42.0f * 0.2f); // eased: thin for most of its length
    for (size_t i = 1; i < 64; ++i)
        EXPECT_GT(p.ropeWidths[i], p.ropeWidths[i - 1]);
    for (float a : p.ropeAlphas)
        EXPECT_EQ(a, 0.33f);

    // The anchor is 63 steps of (1, -2) away, so the 64 points land one step apart, from the piece
    // to the anchor inclusive.
    p.layRope(TwoFloats(10.0f + 63.0f, 20.0f - 126.0f));
    for (size_t i = 0; i < 64; ++i)
    {
        EXPECT_FLOAT_EQ(p.ropePoints[i].x, 10.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(p.ropePoints[i].y, 20.0f - 2.0f * static_cast<float>(i));
    }

    RecordingDrawer drawer;
    p.drawLineAndRings(drawer);
    EXPECT_EQ(drawer.count("drawConnectedLines"), 0); // no rope while none is shown
    p.ropeShown = true;
    p.drawLineAndRings(drawer);
    auto lines = drawer.callsTo("drawConnectedLines");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].names[0], L"AnchorLine");
    EXPECT_EQ(lines[0].positions.size(), 64u);
}
