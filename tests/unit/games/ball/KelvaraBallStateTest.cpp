/*
 * Drives KelvaraBallState, the ball match, through a fake application and a recording music
 * object. Tests cover action routing per phase, key and analogue input, the match clock, goals and
 * kick-off, pad levels, player counts, teams, a scripted match and drawing. The BallGame fixture
 * shares global data (player count, duration, return state, scores) with the state. Each step
 * advances the fake application's ticks before calling update, and the state charges its clock
 * from those ticks. State changes appear in app.changes, and sounds in the music recorder, which
 * outlives the state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

#include "src/KelvaraGlobalData.h"
#include "src/games/ball/KelvaraBallState.h"
#include "support/FakeApplication.h"
#include "support/LogCapture.h"
#include "support/RecordingDrawer.h"
#include "support/RecordingGameMusic.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// Updates a match of this length takes on a clock advancing tickMs per
// update, from the same float arithmetic as the game clock.
int chargedUpdates(float seconds, unsigned tickMs)
{
    // Mirrors the game clock: subtract tickMs / 1000 per update until the time is zero or below.
    // For 0.05 s at 16 ms, three steps leave about 0.002 and the fourth ends it, so the result is
    // 4.
    float t = seconds;
    int n = 0;
    while (!(t <= 0.0f))
    {
        t -= static_cast<float>(tickMs) / 1000.0f;
        ++n;
    }
    return n;
}

class BallGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two players and a named return state; individual tests override the duration and count
        // before calling makeState.
        data = std::make_shared<KelvaraGlobalData>();
        data->numPlayers = 2;
        data->returnState = L"MetaSeriesState";
        app.globalData = data;
        music = std::make_shared<RecordingGameMusic>();
    }

    std::unique_ptr<KelvaraBallState> makeState()
    {
        // The state gets the recording music as its Sounder, so every sound and pad call it makes
        // is logged in music.
        std::shared_ptr<Sounder> sounder = music;
        return std::unique_ptr<KelvaraBallState>(new KelvaraBallState(&app, sounder));
    }

    void step(KelvaraBallState& state, unsigned ms = 16)
    {
        // Ticks advance before update, because the state charges the time elapsed since its last
        // update.
        app.ticks += ms;
        state.update();
    }

    // Sends the action as a key press from device 0.
    void press(KelvaraBallState& state, const std::wstring& action) { state.actionPressed(action, L"Key", 0); }

    FakeApplication app;
    std::shared_ptr<KelvaraGlobalData> data;
    std::shared_ptr<RecordingGameMusic> music;
};
}

TEST_F(BallGame, ActionRoutingByPhase)
{
    enum Phase { Running, Paused, Over };
    struct Case
    {
        Phase phase;
        const wchar_t* action;
        float attractAfter; // player 1
        bool pausedAfter;
        bool leaves;
    };
    // While running, Escape pauses the game and everything else is left to the pieces. While
    // paused, Escape resumes, player actions still reach the pieces, and any other action leaves
    // to the return state. Actions for absent or malformed players are dropped. Once the match is
    // over, non-player actions leave.
    const Case cases[] = {
        {Running, L"P1Attract", 1.0f, false, false},
        {Running, L"Escape", 0.0f, true, false},
        {Running, L"Action", 0.0f, false, false},
        {Running, L"", 0.0f, false, false},
        {Paused, L"P1Attract", 1.0f, true, false}, // still reaches the piece
        {Paused, L"Escape", 0.0f, false, false},
        {Paused, L"Action", 0.0f, true, true},
        {Paused, L"", 0.0f, true, true},
        {Paused, L"Reset", 0.0f, true, true},
        {Paused, L"P1", 0.0f, true, true},    // too short to be a player action
        {Paused, L"P3Up", 0.0f, true, false}, // a player who does not take part
        {Paused, L"P0Up", 0.0f, true, false},
        {Paused, L"PxAttract", 0.0f, true, false},
        {Paused, L"P12Attract", 0.0f, true, false}, // player 1, control "2Attract"
        {Over, L"P1Attract", 0.0f, false, false},   // the pieces keep their last controls
        {Over, L"Escape", 0.0f, false, true},
        {Over, L"Action", 0.0f, false, true},
        {Over, L"", 0.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.phase << " " << std::string(c.action, c.action + wcslen(c.action)));
        app.changes.clear();
        // 0.01 s is overrun by the first charged 16 ms, so two steps reach the over phase: the
        // first only starts the clock.
        data->ballGameDuration = c.phase == Over ? 0.01f : 60.0f;
        auto state = makeState();
        step(*state);
        if (c.phase == Over)
            step(*state);
        if (c.phase == Paused)
            press(*state, L"Escape");
        // Checks the phase was reached without a state change before the action under test.
        ASSERT_EQ(state->isPaused(), c.phase == Paused);
        ASSERT_TRUE(app.changes.empty());

        press(*state, c.action);
        const auto& p1 = *state->getPlayers()[0];
        EXPECT_EQ(p1.attract, c.attractAfter);
        // No row may move player 2's stick.
        EXPECT_EQ(state->getPlayers()[1]->stickY, 0.0f);
        EXPECT_EQ(state->isPaused(), c.pausedAfter);
        if (c.leaves)
        {
            ASSERT_EQ(app.changes.size(), 1u);
            EXPECT_EQ(app.changes[0].first, L"MetaSeriesState");
            // The change names the return state with an empty second value.
            EXPECT_EQ(app.changes[0].second, L"");
        }
        else
        {
            EXPECT_TRUE(app.changes.empty());
        }
    }
}

TEST_F(BallGame, KeyPressAndReleaseDriveThePieceLikeAPad)
{
    auto state = makeState();
    press(*state, L"P2Up");
    press(*state, L"P2Down");
    // Up and Down held together cancel; releasing Up leaves Down at +1.
    EXPECT_EQ(state->getPlayers()[1]->stickY, 0.0f); // opposite keys cancel
    state->actionReleased(L"P2Up", L"Key", 0);
    EXPECT_EQ(state->getPlayers()[1]->stickY, 1.0f);
    press(*state, L"P2Repel");
    // Repel is held at -1 and released back to 0.
    EXPECT_EQ(state->getPlayers()[1]->repel, -1.0f);
    state->actionReleased(L"P2Repel", L"Key", 0);
    EXPECT_EQ(state->getPlayers()[1]->repel, 0.0f);
    // Analogue input of an absent player touches nothing.
    state->analogueInput(L"P4Left", -1.0f, 3, 0);
    // Input for player 4 in a two-player game is dropped and creates no piece.
    EXPECT_EQ(state->getPlayers().size(), 2u);
}

TEST_F(BallGame, ClockChargesNeitherPauseNorGoalPause)
{
    data->ballGameDuration = 179.99f;
    auto state = makeState();
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    // Before starting, 179.99 s is shown rounded up as 3:00.
    EXPECT_TRUE(drawer.drewText(L"3:00"));

    // Ticks start at 0: the first update only starts the clock, and the clock
    // runs from there.
    ASSERT_EQ(app.ticks, 0u);
    // At tick 0 this update only starts the clock and charges nothing, as the unchanged 179.99
    // shows.
    state->update();
    EXPECT_TRUE(state->clockHasStarted());
    EXPECT_EQ(state->getTimeLeft(), 179.99f);

    // Charged updates must match the float countdown exactly, so any time charged during a pause
    // or goal pause would change the count.
    int expected = chargedUpdates(179.99f, 16);
    int charged = 0;
    for (; charged < 100; ++charged)
        step(*state);

    // A long pause costs nothing.
    press(*state, L"Escape");
    // 300 updates of 50 ms make 15 s spent paused.
    for (int i = 0; i < 300; ++i)
        step(*state, 50);
    press(*state, L"Escape");

    // A goal: 120 updates of goal pause, clock standing.
    state->getBalls()[0]->position = TwoFloats(60.0f, 360.0f);
    step(*state);
    // The scoring update itself is charged.
    ++charged;
    ASSERT_EQ(state->getGoalPause(), 120);
    float atGoal = state->getTimeLeft();
    // 120 updates of 40 ms (4.8 s) pass in goal pause without moving the clock.
    for (int i = 0; i < 120; ++i)
        step(*state, 40);
    EXPECT_EQ(state->getTimeLeft(), atGoal);
    EXPECT_EQ(state->getGoalPause(), 0);

    while (state->getTimeLeft() > 0.0f && charged < 20000)
    {
        step(*state);
        ++charged;
    }
    EXPECT_EQ(charged, expected);
    // The right side led 1-0 when time ran out.
    EXPECT_EQ(state->getBannerText(), L"winner!");

    drawer.clearCalls();
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"0:00") || drawer.drewText(L"0:01"));

    // Over: the picture freezes.
    float frozen = state->getTimeLeft();
    // Once over, updates charge nothing more.
    step(*state);
    EXPECT_EQ(state->getTimeLeft(), frozen);
}

TEST_F(BallGame, GoalPauseThenKickOff)
{
    auto state = makeState();
    step(*state);
    auto& p1 = *state->getPlayers()[0];
    auto& ball = *state->getBalls()[0];

    // Tire player 1 a little and park the ball in the left pocket.
    press(*state, L"P1Repel");
    for (int i = 0; i < 10; ++i)
        step(*state);
    state->actionReleased(L"P1Repel", L"Key", 0);
    float energy = p1.energy;
    ASSERT_LT(energy, 1.0f);
    ball.position = TwoFloats(60.0f, 360.0f);
    ball.velocity = TwoFloats(0.0f, 0.0f);
    music->clear();

    // A ball in the left pocket is a right-side goal. The score text is left goals, two spaces,
    // right goals, and one clap is played.
    step(*state);
    EXPECT_EQ(state->getRightGoals(), 1);
    EXPECT_EQ(state->getLeftGoals(), 0);
    EXPECT_EQ(state->getScoreText(), L"0  1");
    EXPECT_EQ(music->count("playClap"), 1);
    EXPECT_EQ(state->getGoalPause(), 120);

    // During the pause the pieces stand, pads keep their levels, the ball
    // answers the triggers, and no further goal counts.
    music->clear();
    // Input given during the pause is kept: the stick for the kick-off check and attract for the
    // pull on the ball.
    press(*state, L"P1Right");
    press(*state, L"P1Attract");
    TwoFloats standing = p1.position;
    float energyInPause = p1.energy;
    // 119 of the 120 pause updates. In them the pieces neither move nor change energy and no pad
    // level is sent, while the ball still answers the attract trigger.
    for (int i = 0; i < 119; ++i)
        step(*state);
    EXPECT_EQ(p1.position, standing);
    EXPECT_EQ(p1.energy, energyInPause);
    EXPECT_EQ(music->count("setPadLevel"), 0);
    EXPECT_EQ(music->count("playClap"), 0);
    EXPECT_EQ(state->getRightGoals(), 1);
    EXPECT_NE(ball.position, TwoFloats(60.0f, 360.0f)); // pulled towards player 1

    // The 120th update resets everything for kick-off. Player 1 goes to (208, 168) and player 2 to
    // its mirror (1072, 168), both with full energy. The ball goes to the centre at rest.
    step(*state); // the kick-off
    EXPECT_EQ(state->getGoalPause(), 0);
    EXPECT_EQ(p1.position, TwoFloats(208.0f, 168.0f));
    EXPECT_EQ(state->getPlayers()[1]->position, TwoFloats(1280.0f - 208.0f, 168.0f));
    EXPECT_EQ(p1.energy, 1.0f);
    EXPECT_EQ(p1.stickX, 1.0f); // controls stay as they were
    EXPECT_EQ(ball.position, TwoFloats(640.0f, 360.0f));
    EXPECT_EQ(ball.velocity, TwoFloats(0.0f, 0.0f));

    step(*state);
    EXPECT_NE(p1.position, TwoFloats(208.0f, 168.0f)); // moving again
    // Play resumes, and each of the two players' pads gets a level.
    EXPECT_EQ(music->count("setPadLevel"), 2);
}

TEST_F(BallGame, NoGoalInTheUpdateThatEndsTheMatch)
{
    data->ballGameDuration = 0.05f;
    auto state = makeState();
    // Of the 4 updates that 0.05 s takes, this one only starts the clock.
    step(*state); // starts the clock
    // Three charged updates leave a little time.
    for (int i = 1; i < chargedUpdates(0.05f, 16); ++i)
        step(*state);
    ASSERT_GT(state->getTimeLeft(), 0.0f);
    state->getBalls()[0]->position = TwoFloats(60.0f, 360.0f);
    // The fourth charged update ends the match with the ball in the pocket; the goal is not
    // counted and the match is a draw.
    step(*state);
    ASSERT_LE(state->getTimeLeft(), 0.0f);
    EXPECT_EQ(state->getRightGoals(), 0);
    EXPECT_EQ(state->getScoreText(), L"0  0");
    EXPECT_EQ(state->getBannerText(), L"disappointing draw!");
    EXPECT_EQ(music->count("playClap"), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data->playerScores[i], 1);
}

TEST_F(BallGame, PadLevelsFollowThePullNearTheBall)
{
    auto state = makeState();
    step(*state);
    auto& p1 = *state->getPlayers()[0];
    p1.position = TwoFloats(440.0f, 360.0f);
    press(*state, L"P1Attract");
    music->clear();
    // Player 1, 200 left of the ball, attracts at full strength.
    step(*state);
    TwoFloats ballBefore(640.0f, 360.0f);
    // The level sent uses the ball's position before this update's physics.
    float expected = KelvaraGameState::padLevel(p1.position, 1.0f, {ballBefore});
    EXPECT_GT(expected, 0.0f);
    EXPECT_EQ(music->lastPadLevel(0), expected);
    EXPECT_EQ(music->lastPadLevel(1), 0.0f); // no force
    // At 384 away the pad is silent, the same distance at which the pull stops.
    EXPECT_EQ(KelvaraGameState::padLevel(TwoFloats(0, 0), 1.0f, {TwoFloats(0.0f, 384.0f)}), 0.0f);
    // With factor 0.5 and balls at 96 and 288, the expected level is 1 - 192/384 = 0.5.
    EXPECT_EQ(KelvaraGameState::padLevel(TwoFloats(0, 0), 0.5f, {TwoFloats(0.0f, 96.0f), TwoFloats(0.0f, 288.0f)}),
              1.0f - 192.0f / 384.0f);

    // Leaving the game silences the pads of its players.
    music->clear();
    // Destroying the state sets the pads of its two players to 0. Pad 2 belongs to no player and
    // is expected at -1, not 0.
    state.reset();
    EXPECT_EQ(music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(music->lastPadLevel(1), 0.0f);
    EXPECT_EQ(music->lastPadLevel(2), -1.0f);
}

TEST_F(BallGame, PlayerCountsOutsideTwoToFourStayWithinTheStartPlaces)
{
    LogCapture log;
    struct Case { int asked; size_t made; };
    // Player counts are held to 2..4: 7 becomes 4, while -3 and 1 become 2.
    for (const Case& c : {Case{7, 4}, Case{-3, 2}, Case{1, 2}, Case{3, 3}, Case{4, 4}})
    {
        data->numPlayers = c.asked;
        auto state = makeState();
        ASSERT_EQ(state->getPlayers().size(), c.made) << c.asked;
        EXPECT_EQ(state->getPlayers().back()->spriteName, L"Player" + std::to_wstring(c.made));
        // The last player's trigger works, while one for the next player number is dropped and the
        // following step must still run.
        press(*state, L"P" + std::to_wstring(c.made) + L"Attract");
        EXPECT_EQ(state->getPlayers().back()->attract, 1.0f);
        press(*state, L"P" + std::to_wstring(c.made + 1) + L"Attract");
        step(*state);
    }
    // Asking for too many players is logged with the count actually used.
    EXPECT_TRUE(log.contains(L"KelvaraGameState: 7 players asked for; playing with 4."));
}

TEST_F(BallGame, ThreePlayersTwoAgainstOne)
{
    data->numPlayers = 3;
    auto state = makeState();
    const auto& players = state->getPlayers();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0]->teamIconName, L"LeftTeamIcon");
    // Teams alternate left, right, left.
    EXPECT_EQ(players[1]->teamIconName, L"RightTeamIcon");
    EXPECT_EQ(players[2]->teamIconName, L"LeftTeamIcon");
    // Player 3 starts at player 1's x with y mirrored: 720 - 168 = 552.
    EXPECT_EQ(players[2]->position, TwoFloats(208.0f, 720.0f - 168.0f));
}

TEST_F(BallGame, ScriptedMatchToItsBannerAndPoints)
{
    // Fixes the random sequence so the match and its win note repeat exactly.
    ScopedRandomCounter counter(42);
    data->ballGameDuration = 30.0f;
    data->returnState = L"TitleScreen";
    auto state = makeState();
    const auto& p1 = *state->getPlayers()[0];
    const auto& ball = *state->getBalls()[0];

    // Player 1 walks behind the ball and pushes it to the right while it has
    // the energy; player 2 stands still.
    bool pushing = false;
    int updates = 0;
    while (state->getTimeLeft() > 0.0f && updates < 5000)
    {
        // Player 1 steers toward a point 90 left of the ball, with a stick proportional to the
        // offset over 30 and limited to [-1, 1].
        float tx = ball.position.x - 90.0f;
        float ty = ball.position.y;
        float sx = std::max(-1.0f, std::min(1.0f, (tx - p1.position.x) / 30.0f));
        float sy = std::max(-1.0f, std::min(1.0f, (ty - p1.position.y) / 30.0f));
        state->analogueInput(L"P1Right", sx, 0, 0);
        state->analogueInput(L"P1Down", sy, 0, 1);
        float dx = ball.position.x - p1.position.x;
        float dy = ball.position.y - p1.position.y;
        // It repels only when the ball is 40 to 300 ahead and within 40 vertically, and only while
        // energy exceeds 0.05.
        bool behind = dx > 40.0f && std::fabs(dy) < 40.0f && dx < 300.0f;
        bool wantPush = behind && p1.energy > 0.05f;
        if (wantPush != pushing)
        {
            if (wantPush)
                press(*state, L"P1Repel");
            else
                state->actionReleased(L"P1Repel", L"Key", 0);
            pushing = wantPush;
        }
        // Steps are 17 ms, and the loop is capped at 5000 updates so a stalled clock ends the
        // test.
        step(*state, 17);
        ++updates;
    }

    ASSERT_LE(state->getTimeLeft(), 0.0f);
    EXPECT_GE(state->getLeftGoals(), 1);
    EXPECT_EQ(state->getRightGoals(), 0);
    // The score text is built from the left goals the script achieved.
    EXPECT_EQ(state->getScoreText(), std::to_wstring(state->getLeftGoals()) + L"  0");
    EXPECT_EQ(state->getBannerText(), L"winner!");
    EXPECT_EQ(state->getWinnerImageName(), L"LeftTeamBig");
    // Both members of the left side score, player 3 too, though absent.
    EXPECT_EQ(data->playerScores[0], 1);
    EXPECT_EQ(data->playerScores[1], 0);
    EXPECT_EQ(data->playerScores[2], 1);
    EXPECT_EQ(data->playerScores[3], 0);
    ASSERT_EQ(music->count("playWinNote"), 1);
    auto win = std::find_if(music->calls.begin(), music->calls.end(),
                            [](const RecordingGameMusic::Call& c) { return c.name == "playWinNote"; });
    // The win note's value is expected to be hashToFloat(43), one past the counter's seed of 42.
    EXPECT_EQ(win->value, Random::hashToFloat(43));
    // The final call silences the pads.
    EXPECT_EQ(music->calls.back().name, "setPadLevel");
    EXPECT_EQ(music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(music->lastPadLevel(1), 0.0f);
    EXPECT_EQ(music->count("playClap"), state->getLeftGoals());

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto images = drawer.callsTo("drawImage");
    auto big = std::find_if(images.begin(), images.end(),
                            [](const DrawerCall& c) { return c.names[0] == L"LeftTeamBig"; });
    ASSERT_NE(big, images.end());
    // The winner's big image is centred: 96 left and 160 above the arena centre.
    EXPECT_EQ(big->positions[0], TwoFloats(640.0f - 96.0f, 360.0f - 160.0f));
    auto texts = drawer.callsTo("drawText");
    // Only the score and the banner are drawn as text; the banner sits 128 below the centre.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].names[0], L"winner!");
    EXPECT_EQ(texts[1].names[1], L"WinnerFont");
    EXPECT_EQ(texts[1].positions[0], TwoFloats(0.0f, 360.0f + 128.0f));

    // Finished: a trigger does nothing, anything else leaves.
    press(*state, L"P1Attract");
    EXPECT_TRUE(app.changes.empty());
    press(*state, L"Action");
    ASSERT_EQ(app.changes.size(), 1u);
    EXPECT_EQ(app.changes[0].first, L"TitleScreen");
}

TEST_F(BallGame, DrawsTheArenaScoreClockAndPauseOverlay)
{
    auto state = makeState();
    RecordingDrawer drawer;
    std::shared_ptr<Drawer> d = borrow(drawer);
    press(*state, L"Escape");
    // The state is paused, so the pause overlay is drawn as well.
    state->draw(d, 0.5f);

    auto rects = drawer.callsTo("fillRect");
    ASSERT_GE(rects.size(), 5u);
    // The first fill covers the whole 1280x720 arena in white.
    EXPECT_EQ(rects[0].positions[1], TwoFloats(1280.0f, 720.0f));
    EXPECT_EQ(rects[0].colours[0], (ColourRGB{{1.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(rects[4].positions[0], TwoFloats(1200.0f, 0.0f));

    auto texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].names[0], L"0  0");
    EXPECT_EQ(texts[0].names[1], L"CountFont");
    // The score text is drawn at y 192 with an integer argument of 1.
    EXPECT_EQ(texts[0].positions[0], TwoFloats(0.0f, 192.0f));
    EXPECT_EQ(texts[0].ints[0], 1);

    auto direct = drawer.callsTo("drawTextDirect");
    ASSERT_EQ(direct.size(), 3u);
    EXPECT_EQ(direct[0].names[1], L"TimeFont");
    // The clock is drawn 52 above the bottom, "paused" at the vertical centre, and a TitleFont
    // line at y 520.
    EXPECT_EQ(direct[0].positions[0], TwoFloats(0.0f, 720.0f - 52.0f));
    EXPECT_EQ(direct[1].names[0], L"paused");
    EXPECT_EQ(direct[1].positions[0], TwoFloats(0.0f, 360.0f));
    EXPECT_EQ(direct[2].names[1], L"TitleFont");
    EXPECT_EQ(direct[2].positions[0], TwoFloats(0.0f, 520.0f));
}

TEST(KelvaraGameStateClock, ClockText)
{
    struct Case { float seconds; const wchar_t* text; };
    // Time is rounded up to whole seconds: 59.5 gives 1:00 and 58.9 gives 0:59. Any negative time
    // reads 0:00.
    const Case cases[] = {
        {179.99f, L"3:00"}, {119.99f, L"2:00"}, {59.5f, L"1:00"}, {58.9f, L"0:59"},
        {0.5f, L"0:01"},    {-0.01f, L"0:00"},  {-0.9f, L"0:00"},
        {-15.0f, L"0:00"},  {-61.0f, L"0:00"}, // overdrawn by a long pause
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelvaraGameState::clockText(c.seconds), c.text) << c.seconds;
}

TEST(KelvaraBallStateName, RegisteredName)
{
    FakeApplication app;
    app.globalData = std::make_shared<KelvaraGlobalData>();
    // The registered creator builds a state with no Sounder.
    auto state = kelvaraBallStateCreator.create(&app, std::shared_ptr<Sounder>());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->getName(), L"KelvaraBallState");
    // Two updates with no Sounder: the first starts the clock and the second runs play.
    state->update(); // no music: silently nothing to play
    state->update();
}
