#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "src/games/swarm/KelvaraSwarmState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

namespace
{
const TwoFloats area(1280.0f, 720.0f);

float clampUnit(float v)
{
    return std::max(-1.0f, std::min(1.0f, v));
}

// The update on which a totem falls under this many hits per update, from
// the totem's own float steps.
int fallingUpdate(int hitsPerUpdate)
{
    float health = 1.0f;
    int n = 0;
    while (health > 0.0f)
    {
        for (int k = 0; k < hitsPerUpdate; ++k)
            health -= 0.005f;
        ++n;
    }
    return n;
}

class SwarmGame : public ::testing::Test
{
protected:
    void makeGame(int players)
    {
        driver = std::make_unique<MatchDriver>(players);
        state = driver->make<KelvaraSwarmState>();
    }

    // Through the start pause: balls and totems come to life from the next
    // update on.
    void startRound()
    {
        int n = driver->runUntil(*state, [&] { return state->getStartPause() == 1; }, 200);
        ASSERT_LT(n, KelvaraSwarmState::startPauseUpdates);
        ASSERT_EQ(state->getStartPause(), 1);
    }

    // Sends ball i at totem j from dx, dy off its centre at the given speed.
    void aim(size_t i, int j, float dx, float dy, float speed)
    {
        KelvaraSwarm::Ball& ball = *state->getBalls()[i];
        TwoFloats t = KelvaraSwarmState::totemPosition(j, area);
        ball.position = TwoFloats(t.x + dx, t.y + dy);
        ball.velocity = -speed * TwoFloats(dx, dy).normalised();
    }

    // The bursts of a falling totem are drawn from Random: every test starts
    // from the same counter, so that each run sees the same world.
    ScopedRandomCounter counter{2600};
    std::unique_ptr<MatchDriver> driver;
    std::unique_ptr<KelvaraSwarmState> state;
};
}

TEST_F(SwarmGame, PiecesAndTotemsStartInTheirCornersWithNineteenBallsInTheMiddle)
{
    makeGame(4);
    ASSERT_EQ(state->getTotems().size(), 4u);
    const TwoFloats pieces[4] = {TwoFloats(384, 128), TwoFloats(896, 128), TwoFloats(384, 592), TwoFloats(896, 592)};
    const TwoFloats totems[4] = {TwoFloats(128, 128), TwoFloats(1152, 128), TwoFloats(128, 592),
                                 TwoFloats(1152, 592)};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(state->getPlayers()[i]->position, pieces[i]);
        EXPECT_EQ(state->getPlayers()[i]->blink.counter, 120);
        EXPECT_EQ(state->getTotems()[i]->position, totems[i]);
        EXPECT_EQ(state->getTotems()[i]->imageName, L"Player" + std::to_wstring(i + 1) + L"Invert");
        EXPECT_EQ(state->getTotems()[i]->health, 1.0f);
    }
    ASSERT_EQ(state->getBalls().size(), 19u);
    EXPECT_EQ(state->getBalls()[0]->position, TwoFloats(640.0f, 360.0f));
    EXPECT_NEAR(state->getBalls()[7]->position.y, 360.0f + 96.0f, 1e-3f);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.imagesDrawn(L"Totem"), 4);
    EXPECT_EQ(drawer.imagesDrawn(L"BallSmall"), 19);
    auto bars = drawer.callsTo("fillRect");
    ASSERT_EQ(bars.size(), 1u + 4u); // the background, then a full health bar per totem
    EXPECT_EQ(bars[1].positions[0], TwoFloats(128.0f - 40.0f, 128.0f + 48.0f));
    EXPECT_EQ(bars[1].positions[1], TwoFloats(80.0f, 16.0f));
}

TEST_F(SwarmGame, ATotemUnderPressingBallsFallsOnTheCountedUpdate)
{
    struct Case { int balls; };
    for (const Case& k : {Case{1}, Case{3}})
    {
        SCOPED_TRACE(k.balls);
        // Three players, so that one fall does not end the round.
        makeGame(3);
        startRound();
        // Balls sent straight at totem 1; each touch leaves their speed alone,
        // so they press into it on every update.
        const float offsets[3][2] = {{0.0f, 60.0f}, {60.0f, 0.0f}, {-60.0f, 0.0f}};
        for (int b = 0; b < k.balls; ++b)
            aim(static_cast<size_t>(b), 0, offsets[b][0], offsets[b][1], 10.0f);
        driver->music->clear();
        const KelvaraSwarm::Totem& totem = *state->getTotems()[0];
        int updates = driver->runUntil(*state, [&] { return !totem.standing(); }, 1000);
        EXPECT_EQ(updates, fallingUpdate(k.balls));
        EXPECT_EQ(updates, k.balls == 1 ? 201 : 67);
        EXPECT_TRUE(state->getPlayers()[0]->dead);
        EXPECT_FALSE(state->getPlayers()[1]->dead);
        EXPECT_EQ(driver->music->count("playClap"), 1);
        EXPECT_EQ(state->getParticles().particles.size(), 64u); // at the totem and at the piece
        // Every touch put the ball back on the totem's edge.
        for (int b = 0; b < k.balls; ++b)
            EXPECT_NEAR(distance(state->getBalls()[static_cast<size_t>(b)]->position, totem.position), 52.0f, 1e-3f);
    }
}

TEST_F(SwarmGame, ATotemAboutToFallFallsOnceUnderTwoBalls)
{
    makeGame(3);
    startRound();
    KelvaraSwarm::Totem& totem = *state->getTotems()[1];
    totem.health = 0.004f;
    aim(0, 1, 0.0f, 60.0f, 10.0f);
    aim(1, 1, -60.0f, 0.0f, 10.0f);
    driver->music->clear();
    driver->step(*state);
    EXPECT_FALSE(totem.standing());
    EXPECT_EQ(totem.health, 0.004f - 0.005f); // the second ball found it fallen
    EXPECT_EQ(driver->music->count("playClap"), 1);
    EXPECT_EQ(state->getParticles().particles.size(), 64u);
    // Only the first ball was set back to the edge.
    EXPECT_NEAR(distance(state->getBalls()[0]->position, totem.position), 52.0f, 1e-3f);
    EXPECT_LT(distance(state->getBalls()[1]->position, totem.position), 52.0f);
}

TEST_F(SwarmGame, WhenTheLastTotemsFallTogetherTheRoundIsReplayed)
{
    ScopedRandomCounter counter(11);
    makeGame(2);
    startRound();
    driver->step(*state);
    driver->stick(*state, 1, 1.0f, 0.0f);
    for (auto& totem : state->getTotems())
        totem->health = 0.004f;
    aim(0, 0, 0.0f, 60.0f, 10.0f);
    aim(1, 1, 0.0f, 60.0f, 10.0f);
    driver->music->clear();
    driver->step(*state);

    // Nobody wins the round; the board is set up again and a new start pause runs.
    EXPECT_FALSE(state->isOver());
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& p = *state->getPlayers()[i];
        EXPECT_EQ(p.roundWins, 0);
        EXPECT_FALSE(p.dead);
        EXPECT_EQ(p.position, KelvaraSwarmState::startPosition(static_cast<int>(i), area));
        EXPECT_EQ(p.stickX, 0.0f);
        EXPECT_EQ(p.blink.counter, 120);
        EXPECT_EQ(state->getTotems()[i]->health, 1.0f);
    }
    EXPECT_EQ(state->getStartPause(), 120);
    EXPECT_EQ(state->getBalls().size(), 19u);
    std::vector<std::string> calls;
    for (const auto& c : driver->music->calls)
        if (c.name != "setPadLevel")
            calls.push_back(c.name);
    EXPECT_EQ(calls, (std::vector<std::string>{"playClap", "playClap", "playEventNote", "playClap"}));

    // The replayed round plays on as any other.
    startRound();
    driver->step(*state);
    EXPECT_EQ(state->getStartPause(), 0);
}

TEST_F(SwarmGame, ATouchedTotemShowsItsLossAndSetsTheBallBackOnItsEdge)
{
    struct Case
    {
        const char* side;
        float dx, dy; // where the ball starts, off the totem's centre
        TwoFloats edge;
    };
    for (const Case& k : {Case{"below", 0.0f, 60.0f, {128.0f, 180.0f}}, Case{"right", 60.0f, 0.0f, {180.0f, 128.0f}}})
    {
        SCOPED_TRACE(k.side);
        makeGame(2);
        startRound();
        aim(0, 0, k.dx, k.dy, 10.0f);
        const KelvaraSwarm::Ball& ball = *state->getBalls()[0];
        float health = 1.0f;
        float speed = 10.0f;
        for (int n = 1; n <= 10; ++n)
        {
            // The ball glides on into the totem every update and is put back
            // on its edge, 52 from the centre, its speed (damped, as nobody
            // pulls) kept.
            driver->step(*state);
            health -= 0.005f;
            speed *= 0.95f;
            ASSERT_EQ(ball.position, k.edge) << n;
            EXPECT_EQ(ball.velocity, TwoFloats(-speed * (k.dx / 60.0f), -speed * (k.dy / 60.0f))) << n;
            EXPECT_EQ(state->getTotems()[0]->health, health) << n;

            // Drawn there, its trail ending at the ball; the health bar under
            // the totem shorter by a touch's share.
            RecordingDrawer drawer;
            state->draw(borrow(drawer), 0.0f);
            auto trails = drawer.callsTo("drawConnectedLines");
            ASSERT_EQ(trails.size(), 19u);
            EXPECT_EQ(trails[0].positions.back(), k.edge) << n;
            auto bars = drawer.callsTo("fillRect");
            ASSERT_EQ(bars.size(), 1u + 2u);
            EXPECT_EQ(bars[1].positions[0], TwoFloats(128.0f - 40.0f, 128.0f + 48.0f));
            EXPECT_EQ(bars[1].positions[1], TwoFloats(health * 80.0f, 16.0f)) << n;
            EXPECT_EQ(bars[2].positions[1], TwoFloats(80.0f, 16.0f)) << n; // untouched
        }
    }
}

TEST_F(SwarmGame, ADeadPlayerMovesNoBallAndIsNotDrawn)
{
    makeGame(3);
    startRound();
    state->getTotems()[0]->health = 0.004f;
    aim(18, 0, 0.0f, 60.0f, 10.0f);
    driver->step(*state);
    ASSERT_TRUE(state->getPlayers()[0]->dead);

    // Player 1 pulls from right beside a ball at rest: nothing moves it.
    KelvaraSwarm::Ball& ball = *state->getBalls()[0];
    auto& p1 = *state->getPlayers()[0];
    p1.position = TwoFloats(640.0f, 250.0f);
    driver->press(*state, L"P1Attract");
    for (int i = 0; i < 5; ++i)
        driver->step(*state);
    EXPECT_EQ(ball.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(ball.position, TwoFloats(640.0f, 360.0f));
    EXPECT_FALSE(p1.rings.empty()); // it still sends rings, unseen

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.imagesDrawn(L"Player1"), 0);
    EXPECT_EQ(drawer.imagesDrawn(L"Player1Invert"), 0);
    EXPECT_EQ(drawer.imagesDrawn(L"Ring"), 0);
    EXPECT_EQ(drawer.imagesDrawn(L"Player2"), 1);
    EXPECT_EQ(drawer.imagesDrawn(L"Totem"), 2);

    // A living player in the same place pulls the ball at once.
    auto& p2 = *state->getPlayers()[1];
    p2.position = TwoFloats(640.0f, 250.0f);
    driver->press(*state, L"P2Attract");
    driver->step(*state);
    EXPECT_LT(ball.velocity.y, 0.0f);
}

TEST_F(SwarmGame, ATotemPushesAPieceOutOnlyWhenItsStickIsBeyondTheDeadZone)
{
    makeGame(3);
    startRound();
    auto& p1 = *state->getPlayers()[0];
    const TwoFloats totem = KelvaraSwarmState::totemPosition(0, area);
    struct Case { float stick; bool pushed; };
    for (const Case& k : {Case{0.0f, false}, Case{0.1f, false}, Case{0.2f, true}})
    {
        SCOPED_TRACE(k.stick);
        p1.position = TwoFloats(totem.x + 30.0f, totem.y);
        driver->stick(*state, 1, -k.stick, 0.0f);
        driver->step(*state);
        if (k.pushed)
        {
            EXPECT_NEAR(distance(p1.position, totem), 72.0f, 1e-3f);
            EXPECT_NEAR(p1.position.y, totem.y, 1e-3f);
        }
        else
        {
            EXPECT_EQ(p1.position, TwoFloats(totem.x + 30.0f, totem.y));
        }
    }

    // Walking at a totem stops the piece 72 from its centre.
    driver->stick(*state, 1, -1.0f, 0.0f);
    p1.position = TwoFloats(totem.x + 200.0f, totem.y);
    for (int i = 0; i < 60; ++i)
        driver->step(*state);
    EXPECT_NEAR(p1.position.x, totem.x + 72.0f, 1e-3f);

    // A piece at rest off the screen stays there; moved, it is clamped.
    driver->stick(*state, 1, 0.0f, 0.0f);
    p1.position = TwoFloats(10.0f, 400.0f);
    driver->step(*state);
    EXPECT_EQ(p1.position, TwoFloats(10.0f, 400.0f));
    driver->stick(*state, 1, 0.0f, 1.0f);
    driver->step(*state);
    EXPECT_EQ(p1.position, TwoFloats(32.0f, 406.0f));

    // A fallen totem no longer blocks.
    state->getTotems()[0]->health = 0.0f;
    driver->stick(*state, 1, -1.0f, 0.0f);
    p1.position = TwoFloats(totem.x + 74.0f, totem.y);
    for (int i = 0; i < 5; ++i)
        driver->step(*state);
    EXPECT_EQ(p1.position, TwoFloats(totem.x + 74.0f - 30.0f, totem.y));
}

TEST_F(SwarmGame, StartPauseDropsInputAndKeepsBallsAndTotemsStill)
{
    makeGame(2);
    driver->press(*state, L"P1Attract");
    driver->stick(*state, 2, 1.0f, 0.0f);
    aim(0, 0, 0.0f, 60.0f, 10.0f);
    TwoFloats ballAt = state->getBalls()[0]->position;
    for (int i = 0; i < 119; ++i)
        driver->step(*state);
    EXPECT_EQ(state->getStartPause(), 1);
    EXPECT_EQ(state->getPlayers()[0]->attract, 0.0f);
    EXPECT_EQ(state->getPlayers()[1]->position, KelvaraSwarmState::startPosition(1, area));
    EXPECT_EQ(state->getBalls()[0]->position, ballAt);
    EXPECT_EQ(state->getTotems()[0]->health, 1.0f);
    driver->step(*state);
    EXPECT_LT(state->getTotems()[0]->health, 1.0f); // the round runs: the ball hits

    // Leaving the game silences all four pads.
    driver->music->clear();
    state.reset();
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver->music->lastPadLevel(pad), 0.0f) << pad;
}

TEST_F(SwarmGame, ScriptedMatchToItsBanner)
{
    ScopedRandomCounter counter(5);
    makeGame(2);
    const TwoFloats lair(48.0f, 48.0f); // behind player 1's totem
    bool pulling = false;
    int roundsSeen = 0;

    // Player 2 gathers the swarm in the middle, then drags it onto player
    // 1's totem from behind; player 1 stands by.
    auto script = [&](int) {
        const auto& p2 = *state->getPlayers()[1];
        if (p2.roundWins != roundsSeen)
        {
            // A fresh board after each round.
            roundsSeen = p2.roundWins;
            ASSERT_EQ(state->getBalls().size(), 19u);
            for (size_t i = 0; i < 2; ++i)
            {
                EXPECT_EQ(state->getPlayers()[i]->position,
                          KelvaraSwarmState::startPosition(static_cast<int>(i), area));
                EXPECT_EQ(state->getTotems()[i]->health, 1.0f);
                EXPECT_FALSE(state->getPlayers()[i]->dead);
            }
            EXPECT_EQ(state->getPlayers()[1]->blink.counter, 120);
            pulling = false;
        }
        int near = 0;
        TwoFloats centroid(0.0f, 0.0f);
        for (const auto& ball : state->getBalls())
        {
            centroid = centroid + ball->position;
            near += distance(ball->position, p2.position) < 200.0f;
        }
        if (!state->getBalls().empty())
            centroid = (1.0f / static_cast<float>(state->getBalls().size())) * centroid;
        TwoFloats to = near >= 10 ? lair : centroid;
        driver->stick(*state, 2, clampUnit((to.x - p2.position.x) / 30.0f), clampUnit((to.y - p2.position.y) / 30.0f));
        if (!pulling && state->getStartPause() == 0)
        {
            driver->triggers(*state, 2, 1.0f, -1.0f);
            pulling = true;
        }
    };
    int updates = driver->runUntil(*state, [&] { return state->isOver(); }, 30000, script);
    ASSERT_TRUE(state->isOver()) << updates;
    EXPECT_EQ(state->getBannerText(), L"winner!");
    const auto& winner = *state->getPlayers()[1];
    EXPECT_EQ(winner.roundWins, 3);
    EXPECT_EQ(state->getPlayers()[0]->roundWins, 0);
    EXPECT_EQ(driver->data->playerScores[1], 1);
    EXPECT_EQ(driver->data->playerScores[0], 0);
    EXPECT_EQ(winner.position, TwoFloats(640.0f, 360.0f - 64.0f));
    EXPECT_EQ(winner.attract + winner.repel, -0.5f);
    EXPECT_TRUE(state->getBalls().empty());
    EXPECT_EQ(driver->music->count("playWinNote"), 1);
    EXPECT_EQ(driver->music->count("playEventNote"), 2); // rounds 1 and 2
    // Each fall claps, and so does each fresh board.
    EXPECT_EQ(driver->music->count("playClap"), 3 + 2);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver->music->lastPadLevel(pad), 0.0f) << pad;

    // Only the winner shows, with its three round wins and the banner.
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.imagesDrawn(L"Totem"), 0);
    EXPECT_EQ(drawer.imagesDrawn(L"Player1"), 0);
    EXPECT_EQ(drawer.imagesDrawn(L"Player2") + drawer.imagesDrawn(L"Player2Blink"), 1);
    EXPECT_EQ(drawer.imagesDrawn(L"Life"), 3);
    auto texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].names[0], L"winner!");

    // Over: the winner keeps pushing outwards; a trigger does nothing, any
    // other button leaves.
    for (int i = 0; i < 31; ++i)
        driver->step(*state);
    EXPECT_FALSE(winner.rings.empty());
    EXPECT_EQ(winner.rings.back()->tweener.to, 1.0f); // a growing ring
    driver->press(*state, L"P2Attract");
    EXPECT_EQ(winner.attract, 0.5f);
    driver->press(*state, L"Escape");
    EXPECT_EQ(driver->app.lastChange(), L"TitleScreen");
}

TEST_F(SwarmGame, APiecesPadLevelRisesAsItPullsNearTheBalls)
{
    makeGame(2);
    startRound();
    driver->step(*state); // the round runs: the triggers reach the pieces
    const TwoFloats piece(400.0f, 400.0f);
    struct Case
    {
        const char* what;
        float attract, repel;             // trigger values: -1 released, 1 fully pulled
        std::vector<TwoFloats> nearBalls; // offsets from the piece
        float level;                      // 1 - mean distance of the balls within 384 / 384
    };
    const Case cases[] = {
        {"pulling, a ball 96 away", 1.0f, -1.0f, {{0.0f, 96.0f}}, 0.75f},
        {"pulling, balls 96 and 192 away", 1.0f, -1.0f, {{0.0f, 96.0f}, {-192.0f, 0.0f}}, 0.625f},
        {"pulling, balls 100 and 300 away", 1.0f, -1.0f, {{60.0f, 80.0f}, {0.0f, -300.0f}}, 23.0f / 48.0f},
        {"a ball 384 away is not heard", 1.0f, -1.0f, {{0.0f, 96.0f}, {384.0f, 0.0f}}, 0.75f},
        {"pushing swells the pad as well", -1.0f, 1.0f, {{0.0f, 96.0f}, {-192.0f, 0.0f}}, 0.625f},
        {"a half-pulled trigger gives the same level", 0.0f, -1.0f, {{0.0f, 96.0f}}, 0.75f},
        {"both triggers full: no net pull, silent", 1.0f, 1.0f, {{0.0f, 96.0f}}, 0.0f},
        {"no ball closer than 384, silent", 1.0f, -1.0f, {{384.0f, 0.0f}, {0.0f, -384.0f}}, 0.0f},
    };
    auto& p1 = *state->getPlayers()[0];
    const auto& balls = state->getBalls();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        p1.position = piece;
        driver->triggers(*state, 1, k.attract, k.repel);
        // The balls named sit round the piece; the rest rest far off, at
        // least 500 from it and clear of the totems.
        for (size_t i = 0; i < balls.size(); ++i)
        {
            float col = static_cast<float>(i % 5);
            float row = static_cast<float>(i / 5);
            balls[i]->position = i < k.nearBalls.size() ? piece + k.nearBalls[i]
                                                         : TwoFloats(900.0f + 40.0f * col, 420.0f + 40.0f * row);
            balls[i]->velocity = TwoFloats(0.0f, 0.0f);
        }
        driver->music->clear();
        driver->step(*state);
        EXPECT_FLOAT_EQ(driver->music->lastPadLevel(0), k.level);
        EXPECT_EQ(driver->music->lastPadLevel(1), 0.0f); // player 2 holds no trigger
        EXPECT_EQ(p1.position, piece);

        // The same update, the first ball felt the piece: drawn in (or pushed
        // off) by offset x net pull x 0.006, when it lies within 384.
        float pull = (k.attract * 0.5f + 0.5f) - (k.repel * 0.5f + 0.5f);
        TwoFloats off = k.nearBalls[0];
        bool within = std::sqrt(off.x * off.x + off.y * off.y) < 384.0f;
        TwoFloats expected(0.0f, 0.0f);
        if (within)
            expected = TwoFloats(-off.x * pull * 0.006f, -off.y * pull * 0.006f);
        EXPECT_EQ(balls[0]->velocity, expected);
    }
}

TEST_F(SwarmGame, BallsStayTwelveUnitsInsideTheField)
{
    struct Case
    {
        const char* wall;
        TwoFloats from, velocity;
        TwoFloats held; // where the ball comes to stand: 12 inside, the ball's radius
    };
    const Case cases[] = {
        {"left", {20.0f, 360.0f}, {-10.0f, 0.0f}, {12.0f, 360.0f}},
        {"right", {1260.0f, 360.0f}, {10.0f, 0.0f}, {1268.0f, 360.0f}},
        {"top", {640.0f, 20.0f}, {0.0f, -10.0f}, {640.0f, 12.0f}},
        {"bottom", {640.0f, 700.0f}, {0.0f, 10.0f}, {640.0f, 708.0f}},
        {"bottom left corner", {20.0f, 700.0f}, {-10.0f, 10.0f}, {12.0f, 708.0f}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.wall);
        makeGame(2); // no totem in the bottom corners
        startRound();
        driver->step(*state);
        // An outer ball of the swarm glides at the wall; nobody pulls.
        KelvaraSwarm::Ball& ball = *state->getBalls()[18];
        ball.position = k.from;
        ball.velocity = k.velocity;
        TwoFloats speed = k.velocity;
        for (int n = 1; n <= 5; ++n)
        {
            driver->step(*state);
            speed = TwoFloats(speed.x * 0.95f, speed.y * 0.95f);
            // The wall holds the ball but leaves its (damped) speed alone: it
            // keeps pressing and stays put.
            EXPECT_EQ(ball.position, k.held) << n;
            EXPECT_EQ(ball.velocity, speed) << n;
        }
        // Its sprite just touches the edge of the screen.
        RecordingDrawer drawer;
        state->draw(borrow(drawer), 0.0f);
        std::vector<TwoFloats> drawn = drawer.imagePositions(L"BallSmall");
        ASSERT_EQ(drawn.size(), 19u);
        EXPECT_EQ(drawn[18], TwoFloats(k.held.x - 12.0f, k.held.y - 12.0f));
    }
}

namespace
{
// A burst particle as the player sees it, followed from its random draws:
// it flies straight at its speed, spins, and loses speed / 36 x 0.33 of its
// life per update.
struct BurstParticle
{
    TwoFloats at;
    TwoFloats direction;
    float speed = 0.0f;
    float life = 1.0f;
    float angle = 0.0f;
    float spin = 0.0f;
};

// The 32 particles of a burst at from, their four draws after counter value base.
void addBurst(std::vector<BurstParticle>& out, const TwoFloats& from, int base)
{
    const float pi = 3.14159265f;
    for (int i = 0; i < 32; ++i)
    {
        int draw = base + 4 * i;
        BurstParticle p;
        p.at = from;
        float a = Random::hashToFloat(draw + 1) * 2.0f * pi;
        p.direction = TwoFloats(std::sin(a), std::cos(a));
        p.speed = 0.25f + Random::hashToFloat(draw + 2) * (6.0f - 0.25f);
        p.angle = Random::hashToFloat(draw + 3) * 2.0f * pi;
        p.spin = Random::hashToFloat(draw + 4) * 0.01f - 0.005f;
        out.push_back(p);
    }
}

void flyOneUpdate(std::vector<BurstParticle>& burst)
{
    for (auto& p : burst)
    {
        p.at = p.at + TwoFloats(p.speed * p.direction.x, p.speed * p.direction.y);
        p.direction = p.direction.normalised();
        p.life -= p.speed / 36.0f * 0.33f;
        p.angle += p.spin;
    }
    burst.erase(std::remove_if(burst.begin(), burst.end(), [](const BurstParticle& p) { return p.life <= 0.0f; }),
                burst.end());
}

// Each living particle drawn in birth order, centred on where it flew,
// shrinking with its life and fading in over its first half, out over its second.
::testing::AssertionResult drawnAsFlown(const RecordingDrawer& drawer, const std::vector<BurstParticle>& burst)
{
    auto calls = drawer.callsTo("drawImageRotated");
    if (calls.size() != burst.size())
        return ::testing::AssertionFailure() << calls.size() << " particles drawn, " << burst.size() << " alive";
    for (size_t i = 0; i < burst.size(); ++i)
    {
        const BurstParticle& p = burst[i];
        const DrawerCall& c = calls[i];
        float s = 0.66f * p.life;
        float alpha = p.life > 0.5f ? 2.0f - 2.0f * p.life : p.life;
        TwoFloats corner(p.at.x - 32.0f * s, p.at.y - 32.0f * s);
        TwoFloats off = c.positions[0] - corner;
        bool same = c.names[0] == L"Player1" && std::fabs(off.x) < 0.01f && std::fabs(off.y) < 0.01f &&
                    c.positions[1] == TwoFloats(32.0f, 32.0f) && c.positions[2] == TwoFloats(s, s) &&
                    std::fabs(c.numbers[0] - p.angle) < 1e-4f && c.alphas[0] == alpha &&
                    c.colours[0] == (ColourRGB{{1.0f, 1.0f, 1.0f}});
        if (!same)
            return ::testing::AssertionFailure()
                   << "particle " << i << " drawn at (" << c.positions[0].x << ", " << c.positions[0].y
                   << ") scale " << c.positions[2].x << " alpha " << c.alphas[0] << ", flown to (" << corner.x
                   << ", " << corner.y << ") scale " << s << " alpha " << alpha;
    }
    return ::testing::AssertionSuccess();
}
}

TEST_F(SwarmGame, TheBurstsOfAFallenTotemFlyOutAndFadeThroughTheNextStartPause)
{
    makeGame(2);
    startRound();
    state->getTotems()[0]->health = 0.004f;
    aim(0, 0, 0.0f, 60.0f, 10.0f);
    const int base = Random::instance().getCounter();
    driver->step(*state);
    // Player 1's totem fell: a burst on the totem, one on the piece; the
    // round went to player 2 and the next start pause began on a fresh board.
    ASSERT_EQ(state->getPlayers()[1]->roundWins, 1);
    ASSERT_EQ(state->getStartPause(), 120);
    std::vector<BurstParticle> burst;
    addBurst(burst, TwoFloats(128.0f, 128.0f), base);
    addBurst(burst, TwoFloats(384.0f, 128.0f), base + 32 * 4);

    int longest = 0; // the update on which the last particle is gone
    for (std::vector<BurstParticle> b = burst; !b.empty(); flyOneUpdate(b))
        ++longest;
    ASSERT_GT(longest, 120 + 60); // some outlive the start pause

    RecordingDrawer drawer;
    for (int n = 0; n <= longest; ++n)
    {
        if (n == 60)
        {
            // Paused, nothing flies.
            driver->press(*state, L"Escape");
            for (int i = 0; i < 20; ++i)
                driver->step(*state);
            drawer.clearCalls();
            state->draw(borrow(drawer), 0.0f);
            ASSERT_TRUE(drawnAsFlown(drawer, burst)) << "paused";
            driver->press(*state, L"Escape");
        }
        drawer.clearCalls();
        state->draw(borrow(drawer), 0.0f);
        ASSERT_TRUE(drawnAsFlown(drawer, burst)) << "after " << n << " updates";
        driver->step(*state);
        flyOneUpdate(burst);
    }
    EXPECT_TRUE(state->getParticles().particles.empty());
    EXPECT_EQ(state->getStartPause(), 0);
    EXPECT_EQ(state->getPlayers()[1]->roundWins, 1);
}

TEST(KelvaraSwarmStateName, RegisteredName)
{
    MatchDriver driver(2);
    auto state = kelvaraSwarmStateCreator.create(&driver.app, std::shared_ptr<Sounder>());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->getName(), L"KelvaraSwarmState");
    state->update();
}
