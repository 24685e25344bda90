#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src/games/fight/KelvaraFightState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"

namespace
{
const TwoFloats centre(640.0f, 360.0f);

// When the spawn clock, stepped by the game's own float arithmetic on a
// clock advancing ms per update, shows its first digit and brings its next
// ball: the update numbers counted from the first charged update.
struct SpawnSchedule
{
    int five = 0;
    int ball = 0;
};

SpawnSchedule spawnSchedule(unsigned ms)
{
    SpawnSchedule s;
    float t = 15.0f;
    for (int n = 1; n < 100000; ++n)
    {
        int old = static_cast<int>(t);
        t -= static_cast<float>(ms) / 1000.0f;
        int now = static_cast<int>(t);
        if (now < 5 && now != old)
        {
            if (now <= -1)
            {
                s.ball = n;
                return s;
            }
            if (now == 4 && s.five == 0)
                s.five = n;
            if (now == 0)
                t -= 1.0f;
        }
    }
    return s;
}

class FightGame : public ::testing::Test
{
protected:
    void start(int players = 2)
    {
        state.reset();
        driver = std::make_unique<MatchDriver>(players);
        state = driver->make<KelvaraFightState>();
    }

    KelvaraFight::Player& player(int n) { return *state->getPlayers()[static_cast<size_t>(n - 1)]; }
    KelvaraFight::Ball& ball(size_t i = 0) { return *state->getBalls()[i]; }

    // Runs out every piece's protection with the ball parked in the middle.
    void waitOutProtection()
    {
        driver->runUntil(*state, [&] {
            return std::none_of(state->getPlayers().begin(), state->getPlayers().end(),
                                [](const auto& p) { return p->isProtected(); });
        }, 200);
        ASSERT_EQ(player(1).protectFrames(), 0);
    }

    // Puts ball i on a piece, at rest.
    void dropBallOn(int n, size_t i = 0, float dx = 0.0f)
    {
        ball(i).reset(TwoFloats(player(n).position.x + dx, player(n).position.y));
    }

    // Waits until player n can be hit again, with the ball parked out of
    // everyone's way, then hits it with the ball.
    void hitOnceMore(int n)
    {
        ball().reset(TwoFloats(640.0f, 710.0f));
        driver->runUntil(*state, [&] { return !player(n).isProtected(); }, 200);
        dropBallOn(n);
        driver->step(*state);
        ball().reset(TwoFloats(640.0f, 710.0f));
    }

    // A hit bursts into particles drawn from Random: every test starts from
    // the same counter, so that each run sees the same world.
    ScopedRandomCounter counter{3100};
    std::unique_ptr<MatchDriver> driver;
    std::unique_ptr<KelvaraFightState> state;
};
}

TEST_F(FightGame, StartsWithOneBallAtTheCentreAndThePiecesInTheCorners)
{
    start(4);
    EXPECT_EQ(state->getName(), L"KelvaraFightState");
    ASSERT_EQ(state->getBalls().size(), 1u);
    EXPECT_EQ(ball().position, centre);
    EXPECT_EQ(state->getAliveCount(), 4);
    const TwoFloats starts[4] = {{128, 128}, {1152, 128}, {128, 592}, {1152, 592}};
    for (int n = 1; n <= 4; ++n)
    {
        EXPECT_EQ(player(n).position, starts[n - 1]);
        EXPECT_EQ(player(n).spriteName, L"Player" + std::to_wstring(n));
        EXPECT_EQ(player(n).blinkSpriteName, L"Player" + std::to_wstring(n) + L"Blink");
        EXPECT_EQ(player(n).lives, 3);
        EXPECT_EQ(player(n).protectFrames(), 120);
    }
}

TEST_F(FightGame, CountDownFromTenSecondsAndABallEveryFifteen)
{
    for (unsigned ms : {125u, 16u, 17u, 50u})
    {
        SCOPED_TRACE(ms);
        start();
        SpawnSchedule expected = spawnSchedule(ms);
        driver->step(*state, ms); // starts the clock only
        ASSERT_TRUE(state->clockHasStarted());
        ASSERT_EQ(state->getSpawnTime(), 15.0f);

        std::vector<std::wstring> digits;
        std::vector<int> digitAt;
        int five = 0;
        int arrived = 0;
        for (int n = 1; n <= expected.ball + 5 && arrived == 0; ++n)
        {
            std::wstring before = state->getCountText();
            driver->step(*state, ms);
            if (state->getCountText() != before)
            {
                digits.push_back(state->getCountText());
                digitAt.push_back(n);
                EXPECT_EQ(state->getCountAlpha(), 1.0f - 0.05f); // set, then faded once
                if (five == 0)
                    five = n;
            }
            if (state->getBalls().size() == 2)
                arrived = n;
        }
        EXPECT_EQ(digits, (std::vector<std::wstring>{L"5", L"4", L"3", L"2", L"1"}));
        EXPECT_EQ(five, expected.five);
        EXPECT_EQ(arrived, expected.ball);
        // "5" once 10 s have passed, the ball at 15 s (within one update).
        EXPECT_GE(static_cast<double>(five) * ms, 10000.0 - 1.0);
        EXPECT_LE(static_cast<double>(five) * ms, 10000.0 + ms);
        EXPECT_GE(static_cast<double>(arrived) * ms, 15000.0 - ms);
        EXPECT_LE(static_cast<double>(arrived) * ms, 15000.0 + ms);
        // The digits a second apart.
        for (size_t i = 1; i < digitAt.size(); ++i)
            EXPECT_NEAR((digitAt[i] - digitAt[i - 1]) * static_cast<double>(ms), 1000.0, ms) << i;
        EXPECT_EQ(ball(1).position, centre);
        EXPECT_EQ(state->getSpawnTime(), 15.0f);
    }
}

TEST_F(FightGame, SpawnClockStartsOnAFlagAndCountsFractionsOfASecond)
{
    start();
    // The first update, at tick 0, starts the clock; tick 0 is a time like
    // any other, so the next update is charged from it.
    ASSERT_EQ(driver->app.ticks, 0u);
    state->update();
    driver->step(*state, 1000);
    EXPECT_EQ(state->getSpawnTime(), 14.0f);
    driver->step(*state, 250);
    EXPECT_EQ(state->getSpawnTime(), 13.75f);
    driver->step(*state, 1);
    EXPECT_EQ(state->getSpawnTime(), 13.75f - 0.001f);
}

TEST_F(FightGame, CountDownFadesAndIsDrawnMidScreen)
{
    start();
    driver->step(*state, 0);
    driver->runUntil(*state, [&] { return state->getCountText() == L"5"; }, 2000, nullptr, 50);
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto direct = drawer.callsTo("drawTextDirect");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].names, (std::vector<std::wstring>{L"5", L"CountFont"}));
    EXPECT_EQ(direct[0].positions[0], TwoFloats(0.0f, 360.0f + 64.0f));
    EXPECT_EQ(direct[0].numbers[0], 1280.0f);
    EXPECT_EQ(direct[0].ints[0], 1);
    EXPECT_EQ(direct[0].alphas[0], 1.0f - 0.05f); // the update that set it faded it once

    // It fades by 0.05 an update, about a third of a second.
    float alpha = state->getCountAlpha();
    int updates = 0;
    while (state->getCountAlpha() > 0.0f && updates < 100)
    {
        driver->step(*state, 0);
        alpha -= 0.05f;
        EXPECT_EQ(state->getCountAlpha(), alpha);
        ++updates;
    }
    EXPECT_GE(updates, 19);
    EXPECT_LE(updates, 20);
    drawer.clearCalls();
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.count("drawTextDirect"), 0);
}

TEST_F(FightGame, APauseDoesNotMoveTheSpawnClock)
{
    start();
    driver->step(*state);
    for (int i = 0; i < 100; ++i)
        driver->step(*state, 125);
    float before = state->getSpawnTime();
    ASSERT_EQ(before, 15.0f - 12.5f);
    std::wstring digit = state->getCountText();

    driver->press(*state, L"Escape");
    ASSERT_TRUE(state->isPaused());
    for (int i = 0; i < 160; ++i)
        driver->step(*state, 125); // 20 s
    EXPECT_EQ(state->getSpawnTime(), before);
    driver->press(*state, L"Escape");
    ASSERT_FALSE(state->isPaused());

    driver->step(*state, 125);
    EXPECT_EQ(state->getSpawnTime(), before - 0.125f);
    EXPECT_EQ(state->getBalls().size(), 1u);
    EXPECT_EQ(state->getCountText(), digit);
}

TEST_F(FightGame, AHitCostsALifeAndSendsThePieceHomeProtected)
{
    start();
    driver->step(*state);
    waitOutProtection();
    auto& p1 = player(1);
    driver->press(*state, L"P1Right");
    driver->press(*state, L"P1Attract");
    driver->step(*state);
    ASSERT_NE(p1.position, p1.startPosition);
    TwoFloats where = p1.position;
    dropBallOn(1, 0, 39.0f);
    driver->music->clear();
    size_t particles = state->getParticles().particles.size();

    driver->step(*state);
    // The ball was pulled a little closer by the piece's own attraction.
    EXPECT_EQ(p1.lives, 2);
    EXPECT_EQ(p1.position, p1.startPosition);
    EXPECT_EQ(p1.stickX, 0.0f);
    EXPECT_EQ(p1.stickY, 0.0f);
    EXPECT_EQ(p1.attract, 0.0f);
    EXPECT_EQ(p1.repel, 0.0f);
    EXPECT_EQ(p1.protectFrames(), 120);
    EXPECT_EQ(player(2).lives, 3);
    EXPECT_EQ(driver->music->count("playClap"), 1);
    EXPECT_EQ(state->getAliveCount(), 2);
    ASSERT_EQ(state->getParticles().particles.size(), particles + 32);
    const Particle& burst = state->getParticles().particles.back();
    EXPECT_EQ(burst.imageName, L"Player1");
    // Burst where it was hit (one update of flight from there).
    EXPECT_NEAR(burst.x, where.x + 6.0f, 6.5f);
    EXPECT_NEAR(burst.y, where.y, 6.5f);
}

TEST_F(FightGame, AProtectedPieceInsideABallIsNotHitAgain)
{
    start();
    driver->step(*state);
    waitOutProtection();
    dropBallOn(2);
    driver->step(*state);
    ASSERT_EQ(player(2).lives, 2);

    // The ball sits on the start place the piece came back to: 120 updates of
    // blinking immunity, then the next hit.
    dropBallOn(2);
    int updates = driver->runUntil(*state, [&] { return player(2).lives < 2; }, 500);
    EXPECT_EQ(updates, 120);
    EXPECT_EQ(player(2).lives, 1);
    EXPECT_EQ(player(1).lives, 3);
    EXPECT_EQ(driver->music->count("playClap"), 2);
}

TEST_F(FightGame, NoHitIsTestedAfterTheOneThatLeavesOnePieceStanding)
{
    start();
    driver->step(*state);
    waitOutProtection();
    hitOnceMore(2);
    hitOnceMore(2);
    ASSERT_EQ(player(2).lives, 1);
    waitOutProtection();
    // Both pieces under the one ball; player 2, tested first, loses its last
    // life, and player 1 is not tested in that update.
    player(1).position = TwoFloats(600.0f, 300.0f);
    player(2).position = TwoFloats(660.0f, 300.0f);
    ball().reset(TwoFloats(630.0f, 300.0f));
    driver->music->clear();
    driver->step(*state);
    EXPECT_EQ(player(2).lives, 0);
    EXPECT_EQ(player(1).lives, 3);
    EXPECT_EQ(state->getAliveCount(), 1);
    EXPECT_EQ(driver->music->count("playClap"), 1);
    EXPECT_TRUE(player(1).winner);
    // Nor in any later one.
    ball().reset(player(1).position);
    for (int i = 0; i < 10; ++i)
        driver->step(*state);
    EXPECT_EQ(player(1).lives, 3);
}

TEST_F(FightGame, LastPieceStandingWinsOnce)
{
    ScopedRandomCounter counter(7);
    start(3);
    driver->data->playerScores[0] = 5; // points of an earlier series stay
    driver->step(*state);
    waitOutProtection();
    const int drawsBefore = Random::instance().getCounter();

    // Players 3 and 1 lose their three lives each; player 2 stands.
    for (int hit = 0; hit < 3; ++hit)
        hitOnceMore(3);
    ASSERT_EQ(player(3).lives, 0);
    EXPECT_EQ(state->getAliveCount(), 2);
    EXPECT_FALSE(state->isOver());
    for (int hit = 0; hit < 3; ++hit)
        hitOnceMore(1);
    ASSERT_EQ(player(1).lives, 0);
    ASSERT_TRUE(state->isOver());
    EXPECT_EQ(state->getAliveCount(), 1);

    auto& winner = player(2);
    EXPECT_TRUE(winner.winner);
    EXPECT_FALSE(player(1).winner);
    EXPECT_EQ(winner.position, TwoFloats(640.0f, 320.0f));
    EXPECT_EQ(winner.stickX, 0.0f);
    EXPECT_EQ(winner.stickY, 0.0f);
    EXPECT_EQ(winner.attract, 0.5f);
    EXPECT_EQ(winner.repel, -1.0f);
    EXPECT_EQ(driver->data->playerScores[0], 5);
    EXPECT_EQ(driver->data->playerScores[1], 1);
    EXPECT_EQ(driver->data->playerScores[2], 0);
    EXPECT_EQ(driver->data->playerScores[3], 0);

    // The win note takes the draw after the six bursts' particles; then all
    // four pads fall silent.
    const auto& calls = driver->music->calls;
    auto win = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "playWinNote"; });
    ASSERT_NE(win, calls.end());
    EXPECT_EQ(driver->music->count("playWinNote"), 1);
    EXPECT_EQ(win->value, Random::hashToFloat(drawsBefore + 6 * 32 * 4 + 1));
    ASSERT_GE(calls.end() - win, 5);
    for (int pad = 0; pad < 4; ++pad)
    {
        EXPECT_EQ(win[pad + 1].name, "setPadLevel");
        EXPECT_EQ(win[pad + 1].pad, pad);
        EXPECT_EQ(win[pad + 1].value, 0.0f);
    }
    EXPECT_EQ(driver->music->count("playClap"), 6);

    // Over: the winner stands repelling, sending growing rings; the pads
    // stay at 0; no more hits, wins or notes.
    driver->music->clear();
    ball().reset(winner.position);
    for (int i = 0; i < 200; ++i)
        driver->step(*state);
    EXPECT_EQ(winner.position, TwoFloats(640.0f, 320.0f));
    EXPECT_EQ(winner.lives, 3);
    ASSERT_FALSE(winner.rings.empty());
    EXPECT_GT(winner.rings.back()->tweener.to, winner.rings.back()->tweener.from);
    EXPECT_EQ(driver->music->count("playWinNote"), 0);
    EXPECT_EQ(driver->music->count("playClap"), 0);
    for (const auto& c : driver->music->calls)
    {
        ASSERT_EQ(c.name, "setPadLevel");
        EXPECT_EQ(c.value, 0.0f);
    }
    EXPECT_EQ(driver->data->playerScores[1], 1);
    // The ball no longer moves under the winner's push.
    EXPECT_EQ(ball().position, TwoFloats(640.0f, 320.0f));
}

TEST_F(FightGame, NoBallIsAddedOnceTheMatchIsOver)
{
    start();
    driver->step(*state);
    waitOutProtection();
    for (int hit = 0; hit < 3; ++hit)
        hitOnceMore(2);
    ASSERT_TRUE(state->isOver());
    ASSERT_EQ(state->getBalls().size(), 1u);

    // The end screen waits a minute: the clock runs on, no ball joins.
    float clock = state->getSpawnTime();
    int restarts = 0;
    for (int i = 0; i < 600; ++i)
    {
        driver->step(*state, 100);
        if (state->getSpawnTime() > clock)
            ++restarts;
        clock = state->getSpawnTime();
    }
    EXPECT_EQ(restarts, 4);
    EXPECT_EQ(state->getBalls().size(), 1u);
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.count("drawTextDirect"), 0); // no count-down either
}

TEST_F(FightGame, InputByPhase)
{
    start();
    driver->step(*state);
    // Running: triggers and sticks reach the pieces; other actions do nothing.
    driver->press(*state, L"P1Repel");
    EXPECT_EQ(player(1).repel, -1.0f);
    driver->press(*state, L"Action");
    EXPECT_TRUE(driver->app.changes.empty());
    // Paused: the pieces still take values, "Escape" resumes, anything else
    // leaves.
    driver->press(*state, L"Escape");
    driver->stick(*state, 2, 0.0f, -1.0f);
    EXPECT_EQ(player(2).stickY, -1.0f);
    TwoFloats standing = player(2).position;
    driver->step(*state);
    EXPECT_EQ(player(2).position, standing);
    driver->press(*state, L"Escape");
    driver->step(*state);
    EXPECT_EQ(player(2).position.y, standing.y - 6.0f);
    driver->press(*state, L"Escape");
    driver->press(*state, L"Reset");
    ASSERT_EQ(driver->app.changes.size(), 1u);
    EXPECT_EQ(driver->app.changes[0].first, L"TitleScreen");

    // Over: analogue input is refused; any non-player action leaves.
    start();
    driver->data->returnState = L"MetaSeriesState";
    driver->step(*state);
    waitOutProtection();
    for (int hit = 0; hit < 3; ++hit)
        hitOnceMore(1);
    ASSERT_TRUE(state->isOver());
    driver->press(*state, L"P2Attract");
    EXPECT_EQ(player(2).attract, 0.5f); // as the win left it
    driver->press(*state, L"Escape");
    ASSERT_EQ(driver->app.changes.size(), 1u);
    EXPECT_EQ(driver->app.changes[0].first, L"MetaSeriesState");
}

TEST_F(FightGame, PadLevelsFollowThePullNearTheBalls)
{
    start();
    driver->step(*state);
    player(1).position = TwoFloats(440.0f, 360.0f);
    driver->press(*state, L"P1Attract");
    driver->music->clear();
    driver->step(*state);
    EXPECT_EQ(driver->music->lastPadLevel(0), KelvaraGameState::padLevel(TwoFloats(440.0f, 360.0f), 1.0f, {centre}));
    EXPECT_GT(driver->music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(driver->music->lastPadLevel(1), 0.0f); // no force
    EXPECT_EQ(driver->music->lastPadLevel(2), -1.0f); // no such player

    // A piece out of the game gets 0 whatever it holds.
    start(3);
    driver->step(*state);
    waitOutProtection();
    for (int hit = 0; hit < 3; ++hit)
        hitOnceMore(3);
    ASSERT_EQ(player(3).lives, 0);
    driver->press(*state, L"P3Attract");
    ball().reset(player(3).position + TwoFloats(50.0f, 0.0f));
    driver->music->clear();
    driver->step(*state);
    EXPECT_EQ(driver->music->lastPadLevel(2), 0.0f);

    // Leaving the game silences all four pads.
    driver->music->clear();
    state.reset();
    ASSERT_EQ(driver->music->count("setPadLevel"), 4);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver->music->lastPadLevel(pad), 0.0f);
}

TEST_F(FightGame, DrawsOnlyWhatIsInPlay)
{
    start(3);
    driver->step(*state);
    waitOutProtection();
    for (int hit = 0; hit < 3; ++hit)
        hitOnceMore(3);
    ASSERT_EQ(player(3).lives, 0);
    driver->press(*state, L"P3Attract"); // a piece out of play sends no rings
    driver->press(*state, L"P1Attract");
    for (int i = 0; i < 2; ++i)
        driver->step(*state);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto rects = drawer.callsTo("fillRect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].positions[1], TwoFloats(1280.0f, 720.0f));
    EXPECT_EQ(rects[0].colours[0], (ColourRGB{{1.0f, 1.0f, 1.0f}}));
    auto images = drawer.callsTo("drawImage");
    auto named = [&](const std::wstring& name) {
        return std::count_if(images.begin(), images.end(), [&](const DrawerCall& c) { return c.names[0] == name; });
    };
    EXPECT_EQ(named(L"Ring"), 1);
    EXPECT_EQ(named(L"Ball"), 1);
    EXPECT_EQ(named(L"Player1"), 1);
    EXPECT_EQ(named(L"Player2"), 1);
    EXPECT_EQ(named(L"Player3"), 0);
    EXPECT_EQ(named(L"Life"), 6);
    EXPECT_EQ(drawer.count("drawConnectedLines"), 1);
    EXPECT_EQ(drawer.count("drawText"), 0);

    // Paused: the overlay over the picture.
    driver->press(*state, L"Escape");
    drawer.clearCalls();
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"paused"));
    EXPECT_TRUE(drawer.drewText(L"- pause button again to resume -\n- any other to quit -"));
}

TEST_F(FightGame, ScriptedMatchToItsBanner)
{
    ScopedRandomCounter counter(1234);
    start();
    auto& p1 = player(1);
    auto& p2 = player(2);

    // Player 2 walks to a place of its own and stands there. Player 1 stands
    // beyond player 2, as seen from the ball nearest it, and pulls that ball
    // across player 2 towards itself, pushing it back once it comes within
    // 140: the ball swings to and fro through player 2. Both send their pads'
    // values every update, as pads do.
    auto nearest = [&](const TwoFloats& from) {
        const KelvaraFight::Ball* found = nullptr;
        float best = 1e9f;
        for (const auto& b : state->getBalls())
        {
            TwoFloats d = b->position - from;
            float dist = std::sqrt(d.x * d.x + d.y * d.y);
            if (dist < best)
            {
                best = dist;
                found = b.get();
            }
        }
        return std::make_pair(found, best);
    };
    auto clampStick = [](float v) { return std::max(-1.0f, std::min(1.0f, v)); };
    auto walkTo = [&](int n, const TwoFloats& place) {
        TwoFloats d = place - player(n).position;
        driver->stick(*state, n, clampStick(d.x / 30.0f), clampStick(d.y / 30.0f));
    };
    std::vector<std::pair<int, int>> hits; // (update, player)
    int lives[2] = {3, 3};
    auto noteHits = [&](int n) {
        for (int i = 0; i < 2; ++i)
            if (player(i + 1).lives != lives[i])
            {
                hits.push_back({n, i + 1});
                lives[i] = player(i + 1).lives;
            }
    };
    bool countShown = false;
    int updates = driver->runUntil(*state, [&] { return state->isOver(); }, 30000, [&](int n) {
        walkTo(2, TwoFloats(900.0f, 360.0f));

        auto [swinging, fromP2] = nearest(p2.position);
        // Near enough beyond for the ball to stay within pulling reach.
        float back = std::max(60.0f, std::min(160.0f, 330.0f - fromP2));
        TwoFloats beyond = p2.position + back * (p2.position - swinging->position).normalised();
        beyond.x = std::max(40.0f, std::min(1240.0f, beyond.x));
        beyond.y = std::max(40.0f, std::min(680.0f, beyond.y));
        walkTo(1, beyond);
        auto [threat, threatDistance] = nearest(p1.position);
        TwoFloats off = beyond - p1.position;
        bool inPlace = std::sqrt(off.x * off.x + off.y * off.y) < 40.0f;
        bool push = threatDistance < 140.0f;
        driver->triggers(*state, 1, !push && inPlace ? 1.0f : -1.0f, push ? 1.0f : -1.0f);
        (void)threat;

        noteHits(n - 1);
        countShown = countShown || state->getCountText() == L"5";
    });
    noteHits(updates - 1);

    ASSERT_TRUE(state->isOver()) << "after " << updates << " updates";
    EXPECT_EQ(p2.lives, 0);
    ASSERT_GT(p1.lives, 0);
    EXPECT_TRUE(p1.winner);
    EXPECT_FALSE(p2.winner);
    // Long enough for the count-down and a second ball.
    EXPECT_TRUE(countShown);
    EXPECT_GE(state->getBalls().size(), 2u);
    // Every life lost made one clap; no piece was hit again while it blinked.
    ASSERT_EQ(hits.size(), static_cast<size_t>(3 + 3 - p1.lives));
    EXPECT_EQ(driver->music->count("playClap"), static_cast<int>(hits.size()));
    EXPECT_EQ(hits.back().second, 2);
    for (int who = 1; who <= 2; ++who)
    {
        int previous = -1; // the start protects like a hit just before the first update
        for (const auto& h : hits)
            if (h.second == who)
            {
                EXPECT_GE(h.first - previous, 120) << who;
                previous = h.first;
            }
    }
    EXPECT_EQ(driver->data->playerScores[0], 1);
    EXPECT_EQ(driver->data->playerScores[1], 0);
    EXPECT_EQ(driver->music->count("playWinNote"), 1);
    EXPECT_EQ(driver->music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(driver->music->lastPadLevel(1), 0.0f);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].names, (std::vector<std::wstring>{L"winner!", L"WinnerFont"}));
    EXPECT_EQ(texts[0].positions[0], TwoFloats(0.0f, 360.0f + 128.0f));
    EXPECT_EQ(texts[0].numbers[0], 1280.0f);
    EXPECT_EQ(texts[0].ints[0], 1);
    EXPECT_EQ(texts[0].colours[0], (ColourRGB{{0.0f, 0.0f, 0.0f}}));
    auto images = drawer.callsTo("drawImage");
    auto named = [&](const std::wstring& name) {
        return std::count_if(images.begin(), images.end(), [&](const DrawerCall& c) { return c.names[0] == name; });
    };
    EXPECT_EQ(named(L"Ball"), 0);   // the balls vanish
    EXPECT_EQ(named(L"Life"), 0);   // the winner shows no lives
    EXPECT_EQ(named(L"Player2"), 0);

    driver->press(*state, L"P1Attract");
    EXPECT_TRUE(driver->app.changes.empty());
    driver->press(*state, L"Action");
    ASSERT_EQ(driver->app.changes.size(), 1u);
    EXPECT_EQ(driver->app.changes[0].first, L"TitleScreen");
}
