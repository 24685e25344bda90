#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "src/games/sumo/KelvaraSumoPlayer.h"
#include "support/RecordingDrawer.h"

using KelvaraSumo::Player;

namespace
{
const TwoFloats area(1280.0f, 720.0f);

// Pieces that have finished blinking, so they feel each other at once.
std::vector<std::shared_ptr<Player>> pieces(std::vector<TwoFloats> at)
{
    std::vector<std::shared_ptr<Player>> ps;
    for (size_t i = 0; i < at.size(); ++i)
    {
        ps.push_back(std::make_shared<Player>(at[i], L"Player" + std::to_wstring(i + 1)));
        ps.back()->blink.counter = 0;
    }
    return ps;
}

void updateAll(const std::vector<std::shared_ptr<Player>>& ps)
{
    for (const auto& p : ps)
        p->update(area, ps);
}
}

TEST(SumoPiece, PullsOfBothPiecesAddUp)
{
    // Trigger values (-1 at rest, 1 fully pulled) of two pieces 200 apart;
    // the pull the left one feels along x.
    const float one = 200.0f * 1.0f * 0.006f;
    struct Case { float attractA, repelA, attractB, repelB, pullOnA; };
    const Case cases[] = {
        {1.0f, -1.0f, -1.0f, -1.0f, one},       // A draws itself to B
        {-1.0f, -1.0f, 1.0f, -1.0f, one},       // B draws A to itself
        {1.0f, -1.0f, 1.0f, -1.0f, 2.0f * one}, // both: twice the rate
        {-1.0f, 1.0f, -1.0f, -1.0f, -one},      // A drives itself away
        {1.0f, -1.0f, -1.0f, 1.0f, 0.0f},       // one attracts, one repels: no pull at all
        {-0.5f, -1.0f, -0.5f, -1.0f, 0.0f},     // a quarter pull is not enough
        {0.0f, -1.0f, -1.0f, -1.0f, 200.0f * 0.5f * 0.006f},  // half a pull
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attractA << " " << c.repelA << " " << c.attractB << " " << c.repelB);
        auto ps = pieces({{540.0f, 360.0f}, {740.0f, 360.0f}});
        ps[0]->analogueInput(L"Attract", c.attractA);
        ps[0]->analogueInput(L"Repel", c.repelA);
        ps[1]->analogueInput(L"Attract", c.attractB);
        ps[1]->analogueInput(L"Repel", c.repelB);
        updateAll(ps);
        EXPECT_EQ(ps[0]->pushForce.x, c.pullOnA);
        EXPECT_EQ(ps[0]->pushForce.y, 0.0f);
        EXPECT_EQ(ps[0]->velocity.x, c.pullOnA);
        EXPECT_EQ(ps[0]->position.x, 540.0f + c.pullOnA);
        if (c.pullOnA == 0.0f)
        {
            EXPECT_EQ(ps[1]->position, TwoFloats(740.0f, 360.0f));
        }
    }
}

TEST(SumoPiece, ReachOutPiecesAndBlinkingPiecesFeelNothing)
{
    struct Case { float distance; bool aOut, bOut; int blink; bool pulled; };
    const Case cases[] = {
        {383.0f, false, false, 0, true},
        {384.0f, false, false, 0, false},
        {200.0f, true, false, 0, false},
        {200.0f, false, true, 0, false},
        {200.0f, false, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.aOut << c.bOut << " " << c.blink);
        auto ps = pieces({{400.0f, 360.0f}, {400.0f + c.distance, 360.0f}});
        ps[0]->setOut(c.aOut);
        ps[1]->setOut(c.bOut);
        ps[0]->blink.counter = c.blink;
        ps[1]->analogueInput(L"Attract", 1.0f);
        ps[0]->update(area, ps);
        EXPECT_EQ(ps[0]->pushForce.x != 0.0f, c.pulled);
    }
}

TEST(SumoPiece, PullIsCappedAndGlidingSlowsDown)
{
    // Two attracting pieces on the same side pull harder than 8 together.
    auto ps = pieces({{340.0f, 360.0f}, {700.0f, 340.0f}, {700.0f, 380.0f}});
    for (const auto& p : ps)
        p->analogueInput(L"Attract", 1.0f);
    ps[0]->update(area, ps);
    float length = std::sqrt(ps[0]->pushForce.x * ps[0]->pushForce.x + ps[0]->pushForce.y * ps[0]->pushForce.y);
    EXPECT_NEAR(length, 8.0f, 1e-5f);
    EXPECT_NEAR(ps[0]->pushForce.y, 0.0f, 1e-5f);

    // Once nobody pulls, the piece keeps gliding and loses 5 percent a
    // update; the pull of one update adds to the velocity without limit.
    ps[0]->analogueInput(L"Attract", -1.0f);
    ps[1]->setOut(true);
    ps[2]->setOut(true);
    TwoFloats v = ps[0]->velocity;
    TwoFloats at = ps[0]->position;
    ps[0]->update(area, ps);
    TwoFloats slowed = 0.95f * v;
    EXPECT_EQ(ps[0]->pushForce, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(ps[0]->velocity, slowed);
    EXPECT_EQ(ps[0]->position, at + slowed);
}

TEST(SumoPiece, StickStepsWithoutDeadZoneAndDoesNotAccumulate)
{
    auto ps = pieces({{640.0f, 360.0f}});
    ps[0]->blink.start(); // forces off; the stick still moves the piece
    ps[0]->analogueInput(L"Right", 0.1f);
    ps[0]->analogueInput(L"Up", -0.05f);
    for (int i = 1; i <= 3; ++i)
    {
        ps[0]->update(area, ps);
        EXPECT_EQ(ps[0]->velocity, TwoFloats(0.0f, 0.0f));
    }
    float x = 640.0f, y = 360.0f;
    for (int i = 0; i < 3; ++i)
    {
        x = x + (0.0f + 4.0f * 0.1f);
        y = y + (0.0f + 4.0f * -0.05f);
    }
    EXPECT_EQ(ps[0]->position, TwoFloats(x, y));

    // There are no bounds.
    ps[0]->position = TwoFloats(2.0f, -1.0f);
    ps[0]->analogueInput(L"Right", -1.0f);
    ps[0]->update(area, ps);
    EXPECT_EQ(ps[0]->position.x, -2.0f);
}

TEST(SumoPiece, MatchWinnerAndBlinkingPiecesStillSendRings)
{
    auto ps = pieces({{540.0f, 360.0f}, {740.0f, 360.0f}});
    ps[0]->roundWins = 3;
    ps[0]->analogueInput(L"Repel", 1.0f);
    ps[1]->analogueInput(L"Attract", 1.0f);
    ps[1]->blink.start();
    updateAll(ps);
    // Pulled by nobody, though the other piece attracts it.
    EXPECT_EQ(ps[0]->pushForce, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(ps[0]->position, TwoFloats(540.0f, 360.0f));
    ASSERT_EQ(ps[0]->rings.size(), 1u);
    EXPECT_GT(ps[0]->rings[0]->size, 0.05f); // repelling: a widening ring
    EXPECT_EQ(ps[1]->rings.size(), 1u);
}

TEST(SumoPiece, ResetPlacementStopsThePieceAndClearsItsControls)
{
    auto ps = pieces({{540.0f, 360.0f}});
    Player& p = *ps[0];
    p.velocity = TwoFloats(3.0f, 1.0f);
    p.analogueInput(L"Left", -1.0f);
    p.analogueInput(L"Attract", 1.0f);
    p.setPosition(TwoFloats(10.0f, 20.0f), false);
    EXPECT_EQ(p.position, TwoFloats(10.0f, 20.0f));
    EXPECT_EQ(p.velocity, TwoFloats(3.0f, 1.0f));
    EXPECT_EQ(p.attract, 1.0f);
    p.setPosition(TwoFloats(30.0f, 40.0f), true);
    EXPECT_EQ(p.position, TwoFloats(30.0f, 40.0f));
    EXPECT_EQ(p.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(p.stickX, 0.0f);
    EXPECT_EQ(p.attract, 0.0f);
    EXPECT_EQ(p.repel, 0.0f);
    EXPECT_EQ(p.startPosition, TwoFloats(540.0f, 360.0f));
}

TEST(SumoPiece, DrawsBlinkSpriteAndRoundWins)
{
    Player p(TwoFloats(200.0f, 100.0f), L"Player2");
    EXPECT_EQ(p.blinkSpriteName, L"Player2Blink");
    EXPECT_EQ(p.blink.counter, 120);
    std::vector<std::shared_ptr<Player>> none;
    for (int i = 0; i < 15; ++i)
        p.update(area, none);
    p.roundWins = 2;
    RecordingDrawer drawer;
    p.draw(drawer);
    auto images = drawer.callsTo("drawImage");
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].names[0], L"Player2Blink");
    EXPECT_EQ(images[0].positions[0], TwoFloats(168.0f, 68.0f));
    EXPECT_EQ(images[1].names[0], L"Life");
    EXPECT_EQ(images[2].positions[0], TwoFloats(192.0f, 136.0f));

    for (int i = 0; i < 15; ++i) // the first lit run ends
        p.update(area, none);
    drawer.clearCalls();
    p.draw(drawer);
    EXPECT_EQ(drawer.callsTo("drawImage")[0].names[0], L"Player2");
}
