#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "src/games/collect/KelvaraCollectState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

namespace
{
const TwoFloats area(1280.0f, 720.0f);

using Balls = std::vector<std::shared_ptr<KelvaraCollect::Ball>>;

float clampUnit(float v)
{
    return std::max(-1.0f, std::min(1.0f, v));
}

// The clock after charging ms milliseconds, in the game's own float steps.
float charged(float seconds, unsigned ms)
{
    return seconds - static_cast<float>(ms) / 1000.0f;
}

class CollectGame : public ::testing::Test
{
protected:
    void makeGame(int players)
    {
        driver = std::make_unique<MatchDriver>(players);
        state = driver->make<KelvaraCollectState>();
    }

    // Through the start pause: the round runs from the next update on.
    void startRound(unsigned ms = 16)
    {
        int n = driver->runUntil(*state, [&] { return state->getStartPause() == 0; }, 200, nullptr, ms);
        ASSERT_LE(n, KelvaraCollectState::startPauseUpdates);
        ASSERT_EQ(state->getStartPause(), 0);
    }

    // Runs the round until its clock ends it.
    void runRoundOut(unsigned ms = 1000)
    {
        int before = state->getPlayers()[0]->roundWins + state->getPlayers()[1]->roundWins;
        driver->runUntil(
            *state,
            [&] {
                int now = state->getPlayers()[0]->roundWins + state->getPlayers()[1]->roundWins;
                return now != before || state->isOver();
            },
            200, nullptr, ms);
    }

    // Carries ball into bin j's mouth target on the next update.
    void arriveNextUpdate(KelvaraCollect::Ball& ball, int j)
    {
        ball.startTween(KelvaraCollect::Ball::mouthTarget(j, area));
        ball.positionTweener.progress = 0.99f;
    }

    std::unique_ptr<MatchDriver> driver;
    std::unique_ptr<KelvaraCollectState> state;
};
}

TEST_F(CollectGame, NineteenBallsStartInTwoRingsRoundTheCentre)
{
    makeGame(2);
    const Balls& balls = state->getBalls();
    ASSERT_EQ(balls.size(), 19u);
    const TwoFloats c(640.0f, 360.0f);
    EXPECT_EQ(balls[0]->position, c);
    struct Case { size_t ball; float x, y; };
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
    const Case cases[] = {
        {1, 640.0f + 48.0f * s30, 360.0f + 48.0f * c30}, // 30 degrees: the inner ring is turned half a step
        {2, 640.0f + 48.0f, 360.0f},                       // 90
        {4, 640.0f - 48.0f * s30, 360.0f - 48.0f * c30}, // 210
        {7, 640.0f, 360.0f + 96.0f},                       // the outer ring starts straight down
        {10, 640.0f + 96.0f, 360.0f},
        {13, 640.0f, 360.0f - 96.0f},
        {16, 640.0f - 96.0f, 360.0f},
        {18, 640.0f - 96.0f * s30, 360.0f + 96.0f * c30}, // 330
    };
    for (const Case& k : cases)
    {
        EXPECT_NEAR(balls[k.ball]->position.x, k.x, 1e-3f) << k.ball;
        EXPECT_NEAR(balls[k.ball]->position.y, k.y, 1e-3f) << k.ball;
    }
    for (size_t i = 1; i < 19; ++i)
        EXPECT_NEAR(distance(balls[i]->position, c), i < 7 ? 48.0f : 96.0f, 1e-3f) << i;

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.imagesDrawn(L"BallSmall"), 19);
    EXPECT_TRUE(drawer.drewText(L"1:00")); // the full round on the clock
}

TEST_F(CollectGame, MouthTargetsLieInsideTheirBins)
{
    for (int j = 0; j < 4; ++j)
    {
        TwoFloats target = KelvaraCollect::Ball::mouthTarget(j, area);
        EXPECT_TRUE(KelvaraCollectState::insideBin(j, target, area)) << j;
        for (int other = 0; other < 4; ++other)
        {
            if (other != j)
            {
                EXPECT_FALSE(KelvaraCollectState::insideBin(other, target, area)) << j << " " << other;
            }
        }
    }
    // The left and bottom-left targets sit 2 units inside the bins' inner edges.
    EXPECT_EQ(KelvaraCollect::Ball::mouthTarget(0, area), TwoFloats(190.0f, 144.0f));
    EXPECT_EQ(KelvaraCollect::Ball::mouthTarget(1, area), TwoFloats(1092.0f, 144.0f));
    EXPECT_EQ(KelvaraCollect::Ball::mouthTarget(2, area), TwoFloats(190.0f, 576.0f));
    EXPECT_EQ(KelvaraCollect::Ball::mouthTarget(3, area), TwoFloats(1092.0f, 576.0f));
}

TEST_F(CollectGame, ABallRunningIntoAMouthGlidesIntoThatBinAndCountsOnArrival)
{
    struct Case { int bin; TwoFloats at; TwoFloats velocity; };
    const Case cases[] = {
        // A left mouth takes a ball only when it crosses more than the 10
        // units between the mouth and the bound in one update.
        {0, TwoFloats(270.0f, 150.0f), TwoFloats(-15.0f, 0.0f)},
        {2, TwoFloats(270.0f, 550.0f), TwoFloats(-15.0f, 0.0f)},
        // A right mouth starts at the bound: any push against it will do.
        {1, TwoFloats(1011.0f, 150.0f), TwoFloats(2.0f, 0.0f)},
        {3, TwoFloats(1011.0f, 560.0f), TwoFloats(2.0f, 0.0f)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.bin);
        makeGame(4);
        startRound();
        KelvaraCollect::Ball& ball = *state->getBalls()[0];
        ball.position = k.at;
        ball.velocity = k.velocity;
        driver->step(*state);
        ASSERT_TRUE(ball.tweening());
        EXPECT_EQ(ball.position.y, KelvaraCollect::Ball::mouthCorner(k.bin, area).y + 28.0f);
        int updates = 1;
        while (state->getBalls().size() == 19u && updates < 100)
        {
            EXPECT_FALSE(KelvaraCollectState::insideBin(k.bin, ball.position, area));
            driver->step(*state);
            ++updates;
        }
        EXPECT_LE(updates, 51);
        EXPECT_GT(updates, 20); // a glide, not a jump
        EXPECT_EQ(state->getBalls().size(), 18u);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(state->getRoundScore(j), j == k.bin ? 1 : 0);
        EXPECT_EQ(driver->music->count("playEventNote"), 1);
    }

    // Held against the left bound without that speed, a ball is not taken.
    makeGame(2);
    startRound();
    KelvaraCollect::Ball& ball = *state->getBalls()[0];
    ball.position = TwoFloats(270.0f, 150.0f);
    ball.velocity = TwoFloats(-5.0f, 0.0f);
    driver->step(*state);
    EXPECT_FALSE(ball.tweening());
    EXPECT_EQ(ball.position.x, 268.0f);
}

TEST_F(CollectGame, BinningAllNineteenEndsTheRoundAtOnce)
{
    ScopedRandomCounter counter(7);
    makeGame(2);
    startRound();
    driver->step(*state);
    float clock = state->getTimeLeft();
    ASSERT_GT(clock, 59.0f);
    driver->press(*state, L"P2Right");
    driver->music->clear();
    for (const auto& ball : state->getBalls())
        arriveNextUpdate(*ball, 1);
    driver->step(*state);

    // Every ball was counted for player 2 and the round is over.
    EXPECT_EQ(driver->music->count("playEventNote"), 19);
    EXPECT_EQ(driver->music->count("playClap"), 1);
    EXPECT_EQ(driver->music->count("playWinNote"), 0);
    EXPECT_EQ(state->getPlayers()[1]->roundWins, 1);
    EXPECT_EQ(state->getPlayers()[0]->roundWins, 0);
    EXPECT_EQ(state->getStartPause(), 120);
    EXPECT_GT(state->getTimeLeft(), 59.0f);

    // A fresh board: 19 balls, the pieces at their starts with their controls
    // cleared, blinking.
    EXPECT_EQ(state->getBalls().size(), 19u);
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& p = *state->getPlayers()[i];
        EXPECT_EQ(p.position, KelvaraCollectState::startPosition(static_cast<int>(i), area));
        EXPECT_EQ(p.stickX, 0.0f);
        EXPECT_EQ(p.attract + p.repel, 0.0f);
        EXPECT_EQ(p.blink.counter, 120);
    }

    // The last round's score stays shown through the start pause: 19 icons in
    // rows of five growing upwards from player 2's corner.
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    std::vector<TwoFloats> icons = drawer.imagePositions(L"BallSmall");
    ASSERT_EQ(icons.size(), 19u + 19u);
    EXPECT_EQ(icons[0], TwoFloats(1280.0f - 198.0f + 12.0f, 228.0f));
    EXPECT_EQ(icons[4], TwoFloats(1280.0f - 198.0f + 12.0f + 128.0f, 228.0f));
    EXPECT_EQ(icons[18], TwoFloats(1280.0f - 198.0f + 12.0f + 96.0f, 228.0f - 96.0f));
    EXPECT_EQ(drawer.imagesDrawn(L"Life"), 1);

    // The next round starts with a clean score and a full clock.
    startRound();
    EXPECT_EQ(state->getRoundScore(1), 0);
    EXPECT_EQ(state->getTimeLeft(), 59.99f);
}

TEST_F(CollectGame, ARoundThatRunsOutWithNoBallBinnedGivesEveryoneARoundWin)
{
    makeGame(3);
    startRound();
    driver->music->clear();
    driver->runUntil(*state, [&] { return state->getStartPause() != 0; }, 100, nullptr, 1000);
    for (const auto& p : state->getPlayers())
        EXPECT_EQ(p->roundWins, 1);
    EXPECT_EQ(driver->music->count("playClap"), 1);
    EXPECT_FALSE(state->isOver());
}

TEST_F(CollectGame, TwoPlayersReachingThreeInOneRoundIsADisappointingDraw)
{
    ScopedRandomCounter counter(99);
    makeGame(2);
    for (int round = 0; round < 2; ++round)
    {
        startRound();
        runRoundOut();
    }
    // The third round: player 1 walks off its start, then the clock runs out.
    startRound();
    driver->stick(*state, 1, 1.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        driver->step(*state);
    driver->stick(*state, 1, 0.0f, 0.0f);
    TwoFloats walked = state->getPlayers()[0]->position;
    ASSERT_EQ(walked, TwoFloats(384.0f + 60.0f, 128.0f));
    driver->music->clear();
    runRoundOut();

    ASSERT_TRUE(state->isOver());
    EXPECT_EQ(state->getBannerText(), L"disappointing draw!");
    EXPECT_EQ(driver->data->playerScores[0], 1);
    EXPECT_EQ(driver->data->playerScores[1], 1);
    EXPECT_EQ(driver->data->playerScores[2], 0);
    // Both stay where they are, repelling at half strength.
    const auto& p1 = *state->getPlayers()[0];
    const auto& p2 = *state->getPlayers()[1];
    EXPECT_EQ(p1.position, walked);
    EXPECT_EQ(p2.position, KelvaraCollectState::startPosition(1, area));
    EXPECT_EQ(p1.attract + p1.repel, -0.5f);
    EXPECT_EQ(p2.attract + p2.repel, -0.5f);
    EXPECT_EQ(driver->music->count("playWinNote"), 1);
    EXPECT_EQ(driver->music->count("playClap"), 0);
    EXPECT_EQ(driver->music->calls.back().name, "playWinNote");
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver->music->lastPadLevel(pad), 0.0f) << pad;

    // Over: triggers are ignored, the pads stay silent, any other button leaves.
    driver->press(*state, L"P1Attract");
    EXPECT_EQ(p1.attract, 0.5f);
    driver->step(*state);
    EXPECT_EQ(driver->music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(p1.rings.size(), 1u); // a growing ring at once
    driver->press(*state, L"Escape");
    EXPECT_EQ(driver->app.lastChange(), L"TitleScreen");
}

TEST_F(CollectGame, ThreePlayersHaveNoFourthBin)
{
    struct Case { int players; int bins; bool fourthCounts; };
    for (const Case& k : {Case{3, 3, false}, Case{4, 4, true}})
    {
        SCOPED_TRACE(k.players);
        makeGame(k.players);
        RecordingDrawer drawer;
        state->draw(borrow(drawer), 0.0f);
        EXPECT_EQ(drawer.imagesDrawn(L"CollectBin"), k.bins);
        EXPECT_EQ(drawer.imagesDrawn(L"Player3Invert"), 1);
        EXPECT_EQ(drawer.imagesDrawn(L"Player4Invert"), k.fourthCounts ? 1 : 0);

        // A ball driven into the fourth mouth is taken only when that player plays.
        startRound();
        KelvaraCollect::Ball& mouthBall = *state->getBalls()[0];
        mouthBall.position = TwoFloats(1011.0f, 560.0f);
        mouthBall.velocity = TwoFloats(2.0f, 0.0f);
        // And one carried into the fourth bin is counted only then.
        arriveNextUpdate(*state->getBalls()[1], 3);
        driver->step(*state);
        EXPECT_EQ(mouthBall.tweening(), k.fourthCounts);
        EXPECT_EQ(state->getRoundScore(3), k.fourthCounts ? 1 : 0);
        EXPECT_EQ(state->getBalls().size(), k.fourthCounts ? 18u : 19u);
    }
}

TEST_F(CollectGame, TimeSpentPausedIsChargedToTheRoundAtTheNextUpdate)
{
    makeGame(2);
    startRound();
    for (int i = 0; i < 10; ++i)
        driver->step(*state);
    float before = state->getTimeLeft();
    driver->press(*state, L"Escape");
    for (int i = 0; i < 400; ++i)
        driver->step(*state, 50); // 20 s
    EXPECT_EQ(state->getTimeLeft(), before);
    driver->press(*state, L"Escape");
    driver->step(*state);
    EXPECT_EQ(state->getTimeLeft(), charged(before, 20000u + 16u));

    // A pause longer than the time left ends the round, and the clock then
    // reads 0:00, not the time overdrawn.
    driver->press(*state, L"Escape");
    driver->step(*state, 70000);
    driver->press(*state, L"Escape");
    driver->step(*state);
    EXPECT_LT(state->getTimeLeft(), -30.0f);
    EXPECT_EQ(state->getStartPause(), 120);
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"0:00"));
}

TEST_F(CollectGame, ARoundStartingAtTickZeroIsChargedFromThere)
{
    makeGame(2);
    startRound(0); // the clock never moves through the start pause
    ASSERT_EQ(driver->app.ticks, 0u);
    driver->step(*state, 1000);
    EXPECT_EQ(state->getTimeLeft(), charged(59.99f, 1000u));
}

TEST_F(CollectGame, InputWaitsForTheRoundAndPiecesStayOnTheField)
{
    makeGame(2);
    // The start pause drops analogue input: the trigger acts only once sent again.
    driver->press(*state, L"P1Attract");
    driver->stick(*state, 1, -1.0f, -1.0f);
    startRound();
    const auto& p1 = *state->getPlayers()[0];
    EXPECT_EQ(p1.attract, 0.0f);
    EXPECT_EQ(p1.position, TwoFloats(384.0f, 128.0f));
    EXPECT_EQ(p1.blink.counter, 0);
    EXPECT_FALSE(p1.blink.on);

    driver->stick(*state, 1, -1.0f, -1.0f);
    for (int i = 0; i < 30; ++i)
        driver->step(*state);
    EXPECT_EQ(p1.position, TwoFloats(288.0f, 72.0f)); // held 32 from the bars

    // A pull near the balls raises player 1's pad; player 2 exerts none.
    driver->stick(*state, 1, 0.0f, 0.0f);
    driver->triggers(*state, 1, 1.0f, -1.0f);
    state->getPlayers()[0]->position = TwoFloats(540.0f, 360.0f);
    driver->music->clear();
    driver->step(*state);
    EXPECT_GT(driver->music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(driver->music->lastPadLevel(1), 0.0f);

    // Leaving the game silences all four pads.
    driver->music->clear();
    state.reset();
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver->music->lastPadLevel(pad), 0.0f) << pad;
}

TEST_F(CollectGame, ScriptedMatchToItsBanner)
{
    ScopedRandomCounter counter(3);
    makeGame(2);
    const TwoFloats goal(1040.0f, 144.0f); // just inside player 2's mouth
    bool pushing = false;

    // Player 2 gets behind the ball nearest its mouth and pushes it there;
    // player 1 stands by. Each round runs until its clock ends it.
    auto script = [&](int) {
        const auto& p2 = *state->getPlayers()[1];
        const KelvaraCollect::Ball* target = nullptr;
        float best = 1e9f;
        for (const auto& ball : state->getBalls())
        {
            if (ball->tweening())
                continue;
            float d = distance(ball->position, goal);
            if (d < best)
            {
                best = d;
                target = ball.get();
            }
        }
        if (!target)
            return;
        TwoFloats away = (target->position - goal).normalised();
        TwoFloats behind = target->position + 60.0f * away;
        behind.x = std::max(288.0f, std::min(992.0f, behind.x));
        behind.y = std::max(72.0f, std::min(648.0f, behind.y));
        driver->stick(*state, 2, clampUnit((behind.x - p2.position.x) / 30.0f),
                      clampUnit((behind.y - p2.position.y) / 30.0f));
        bool wantPush = distance(p2.position, behind) < 25.0f;
        if (wantPush != pushing)
        {
            if (wantPush)
                driver->press(*state, L"P2Repel");
            else
                driver->release(*state, L"P2Repel");
            pushing = wantPush;
        }
    };
    int updates = driver->runUntil(*state, [&] { return state->isOver(); }, 20000, script, 50);
    ASSERT_TRUE(state->isOver()) << updates;
    EXPECT_EQ(state->getBannerText(), L"winner!");
    EXPECT_EQ(state->getPlayers()[1]->roundWins, 3);
    EXPECT_EQ(state->getPlayers()[0]->roundWins, 0);
    EXPECT_EQ(driver->data->playerScores[1], 1);
    EXPECT_EQ(driver->data->playerScores[0], 0);
    // The winner stands in the middle, pushing outwards at full strength.
    const auto& winner = *state->getPlayers()[1];
    EXPECT_EQ(winner.position, TwoFloats(640.0f, 360.0f - 64.0f));
    EXPECT_EQ(winner.attract + winner.repel, -1.0f);
    EXPECT_EQ(driver->music->count("playWinNote"), 1);
    EXPECT_EQ(driver->music->count("playClap"), 2); // after rounds 1 and 2
    EXPECT_GE(driver->music->count("playEventNote"), 3); // a ball binned in each round at least

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].names[0], L"winner!");
    EXPECT_EQ(texts[0].names[1], L"WinnerFont");
    EXPECT_EQ(texts[0].positions[0], TwoFloats(0.0f, 360.0f + 128.0f));
    auto direct = drawer.callsTo("drawTextDirect");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].names[1], L"TimeFont");
    EXPECT_EQ(direct[0].positions[0], TwoFloats(0.0f, 96.0f));

    driver->press(*state, L"Action");
    EXPECT_EQ(driver->app.lastChange(), L"TitleScreen");
}

TEST(KelvaraCollectStateName, RegisteredName)
{
    MatchDriver driver(2);
    auto state = kelvaraCollectStateCreator.create(&driver.app, std::shared_ptr<Sounder>());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->getName(), L"KelvaraCollectState");
    state->update();
}
