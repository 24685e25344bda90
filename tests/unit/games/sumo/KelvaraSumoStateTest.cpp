/*
 * Tests for the sumo game state: where pieces start around the centre, what is drawn, when a piece
 * counts as out, how rounds end and reset, which input is ignored, the pad levels, pausing and the
 * finished match. MatchDriver builds each state and steps it one update at a time, passing pressed
 * buttons, sticks and triggers. RecordingDrawer and the driver's music recorder capture draw and
 * sound calls so the tests can check them in order. ScopedRandomCounter fixes the counter behind
 * the note values, so those values can be given exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src/games/sumo/KelvaraSumoState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"

using KelvaraSumo::Player;

namespace
{
// Middle of the 1280 by 720 field that the draw test fills; start positions, the ring and the edge
// distances below are all measured from it.
const TwoFloats centre(640.0f, 360.0f);

// Returns a reference to the player held by the state, so positions and flags set through it
// change the live game between updates.
Player& piece(KelvaraSumoState& state, size_t index)
{
    return *state.getPlayers()[index];
}

// Velocity is zeroed as well, so the next update does not carry the piece away from the spot it
// was put on.
void putAt(Player& p, const TwoFloats& at)
{
    p.position = at;
    p.velocity = TwoFloats(0.0f, 0.0f);
}

void draw(KelvaraSumoState& state, RecordingDrawer& drawer)
{
    // The trailing 0 is the extra float argument that draw takes, passed here as zero.
    state.draw(borrow(drawer), 0.0f);
}

// Wins a round for one player by putting every other piece beyond the edge,
// then waits out the pause before the next round (unless the match is won).
void winRound(MatchDriver& driver, KelvaraSumoState& state, size_t winner)
{
    // 400 right of centre is well past the 324 edge, so one update marks every other piece out.
    for (size_t i = 0; i < state.getPlayers().size(); ++i)
        if (i != winner)
            putAt(piece(state, i), TwoFloats(centre.x + 400.0f, centre.y));
    driver.step(state);
    // A won round either starts the pause or, on the deciding round, ends the match with no pause.
    // In a void helper a failing ASSERT returns only from the helper.
    ASSERT_TRUE(state.getRoundPause() > 0 || state.isOver());
    // On the match-winning round the pause stays 0, so this loop does not run.
    while (state.getRoundPause() > 0)
        driver.step(state);
}

// The note calls in order, as "event" and "win".
std::vector<std::string> notes(const RecordingGameMusic& music)
{
    std::vector<std::string> out;
    // Only the two note kinds are kept; setPadLevel and other calls are dropped.
    for (const auto& c : music.calls)
        if (c.name == "playEventNote" || c.name == "playWinNote")
            out.push_back(c.name);
    return out;
}
}

TEST(SumoGame, PiecesStartEvenlyRoundTheCentre)
{
    struct Case { int players; std::vector<TwoFloats> starts; };
    // Starts lie 256 from the centre, spread evenly, with the first at angle 0 (896 = 640 + 256).
    // For three players the others are 120 degrees apart: x = 640 - 128 = 512 and y offset = 256 *
    // sin 120 = 221.7025. For four they are 90 degrees apart, and the second is at y = 360 - 256 =
    // 104.
    const Case cases[] = {
        {2, {{896.0f, 360.0f}, {384.0f, 360.0f}}},
        {3, {{896.0f, 360.0f}, {512.0f, 360.0f - 221.7025f}, {512.0f, 360.0f + 221.7025f}}},
        {4, {{896.0f, 360.0f}, {640.0f, 104.0f}, {384.0f, 360.0f}, {640.0f, 616.0f}}},
    };
    for (const Case& c : cases)
    {
        MatchDriver driver(c.players);
        auto state = driver.make<KelvaraSumoState>();
        ASSERT_EQ(state->getPlayers().size(), c.starts.size());
        for (size_t i = 0; i < c.starts.size(); ++i)
        {
            const Player& p = piece(*state, i);
            EXPECT_NEAR(p.position.x, c.starts[i].x, 1e-3f) << c.players << " " << i;
            EXPECT_NEAR(p.position.y, c.starts[i].y, 1e-3f) << c.players << " " << i;
            // startPosition is where each round reset puts the piece back.
            EXPECT_EQ(p.startPosition, p.position);
            EXPECT_EQ(p.spriteName, L"Player" + std::to_wstring(i + 1));
        }
        // A winner index of -1 means no winner yet.
        EXPECT_EQ(state->getOutFlags(), std::vector<bool>(c.starts.size(), false));
        EXPECT_EQ(state->getWinnerIndex(), -1);
        EXPECT_FALSE(state->isOver());
        EXPECT_EQ(state->getName(), L"KelvaraSumoState");
    }
}

TEST(SumoGame, DrawsTheRingOutlineThePiecesAndThePauseOverlay)
{
    MatchDriver driver(2);
    auto state = driver.make<KelvaraSumoState>();
    for (int i = 0; i < 15; ++i) // into the first lit run of the blink
        driver.step(*state);
    // Escape pauses the game, which adds the two overlay texts checked at the end.
    driver.press(*state, L"Escape");
    RecordingDrawer drawer;
    draw(*state, drawer);

    ASSERT_GE(drawer.calls.size(), 2u);
    // The first call is a white fill from the origin to 1280,720, under everything else.
    EXPECT_EQ(drawer.calls[0].slot, "fillRect");
    EXPECT_EQ(drawer.calls[0].positions[1], TwoFloats(1280.0f, 720.0f));
    EXPECT_EQ(drawer.calls[0].colours[0], (ColourRGB{{1.0f, 1.0f, 1.0f}}));

    const DrawerCall& line = drawer.calls[1];
    ASSERT_EQ(line.slot, "drawConnectedLines");
    EXPECT_EQ(line.names[0], L"TrailLine");
    // 128 points around the circle plus 4 repeats of the first points. With radius 320, point 0 is
    // at 360 + 320 = 680 and point 32, a quarter turn on, is at 640 + 320 = 960. The outline
    // radius of 320 plus half the 8-wide line gives 324, the out distance tested below.
    ASSERT_EQ(line.positions.size(), 132u);
    EXPECT_NEAR(line.positions[0].x, 640.0f, 1e-3f);
    EXPECT_NEAR(line.positions[0].y, 680.0f, 1e-3f); // angle 0 points down
    EXPECT_NEAR(line.positions[32].x, 960.0f, 1e-3f);
    EXPECT_NEAR(line.positions[64].y, 40.0f, 1e-3f);
    for (size_t k = 0; k < 4; ++k) // the last four close the line over the first
    {
        EXPECT_NEAR(line.positions[128 + k].x, line.positions[k].x, 1e-3f);
        EXPECT_NEAR(line.positions[128 + k].y, line.positions[k].y, 1e-3f);
    }
    // Every point has width 8, full alpha and white colour.
    EXPECT_EQ(line.numbers, std::vector<float>(132, 8.0f));
    EXPECT_EQ(line.alphas, std::vector<float>(132, 1.0f));
    EXPECT_EQ(line.colours, std::vector<ColourRGB>(132, ColourRGB{{1.0f, 1.0f, 1.0f}}));

    // Each piece is drawn once, with the Blink sprite during this part of the blink.
    auto images = drawer.callsTo("drawImage");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].names[0], L"Player1Blink");
    EXPECT_EQ(images[1].names[0], L"Player2Blink");
    EXPECT_EQ(drawer.texts(),
              (std::vector<std::wstring>{L"paused", L"- pause button again to resume -\n- any other to quit -"}));
}

TEST(SumoGame, PieceGoesOutOnlyBeyondTheEdge)
{
    struct Case { TwoFloats at; bool out; };
    // Distances from the centre: 964 and 36 are exactly 324 away and stay in, while 964.001,
    // 35.999 and 315.999 are 324.001 away and are out. So only a distance strictly greater than
    // 324 counts as out.
    const Case cases[] = {
        {{964.0f, 360.0f}, false}, // exactly 324 from the centre
        {{964.001f, 360.0f}, true},
        {{640.0f, 36.0f}, false},
        {{640.0f, 35.999f}, true},
        {{315.999f, 360.0f}, true},
        {{640.0f, 360.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        MatchDriver driver(3);
        auto state = driver.make<KelvaraSumoState>();
        Player& p = piece(*state, 1);
        // The trigger is set before the update, so the test can see whether going out replaces the
        // player's repel and attract values.
        p.analogueInput(L"Repel", 1.0f);
        putAt(p, c.at); // blinking and still: it stays where it is put
        driver.step(*state);
        EXPECT_EQ(p.position, c.at);
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(state->getOutFlags()[1], c.out);
        // An out piece is left without stick or net pull; one out of three
        // does not end the round.
        EXPECT_EQ(p.repel, c.out ? -0.5f : -1.0f);
        EXPECT_EQ(p.attract, c.out ? 0.5f : 0.0f);
        // With one out of three, no pause starts and no event note plays.
        EXPECT_EQ(state->getRoundPause(), 0);
        EXPECT_EQ(driver.music->count("playEventNote"), 0);
    }
}

TEST(SumoGame, ThreePlayersRoundEndsAtTheSecondOut)
{
    // With the counter at 7, the event note below is expected to carry Random::hashToFloat(8).
    ScopedRandomCounter counter(7);
    MatchDriver driver(3);
    auto state = driver.make<KelvaraSumoState>();
    // 1000 is 360 right of centre, beyond the 324 edge.
    putAt(piece(*state, 0), TwoFloats(1000.0f, 360.0f));
    driver.step(*state);
    EXPECT_EQ(state->getOutFlags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(state->getRoundPause(), 0);

    // The second out ends the round; the third piece wins it though it is
    // beyond the edge too, since it comes later in the order.
    putAt(piece(*state, 1), TwoFloats(1000.0f, 300.0f));
    // (300,700) is about 481 from the centre, yet this piece is not marked out.
    putAt(piece(*state, 2), TwoFloats(300.0f, 700.0f));
    driver.step(*state);
    EXPECT_EQ(state->getOutFlags(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(piece(*state, 2).out);
    EXPECT_EQ(piece(*state, 2).roundWins, 1);
    EXPECT_EQ(piece(*state, 0).roundWins, 0);
    // The pause starts at 119, and together with the next 119 updates that makes 120 updates
    // before the reset.
    EXPECT_EQ(state->getRoundPause(), 119);
    EXPECT_FALSE(state->isOver());
    ASSERT_EQ(driver.music->count("playEventNote"), 1);
    auto note = std::find_if(driver.music->calls.begin(), driver.music->calls.end(),
                             [](const RecordingGameMusic::Call& c) { return c.name == "playEventNote"; });
    EXPECT_EQ(note->value, Random::hashToFloat(8));
    // Scores change only when the match is won, not for a single round.
    EXPECT_EQ(driver.data->playerScores[2], 0); // a round is no point

    // No one goes out between rounds; 120 updates after the round end every
    // piece is back at its start, stopped and blinking.
    for (int i = 0; i < 118; ++i)
        driver.step(*state);
    EXPECT_EQ(state->getRoundPause(), 1);
    // During the pause the out flags stay as the round ended.
    EXPECT_TRUE(piece(*state, 0).out);
    EXPECT_FALSE(piece(*state, 2).out);
    driver.step(*state);
    EXPECT_EQ(state->getRoundPause(), 0);
    EXPECT_EQ(state->getOutFlags(), (std::vector<bool>{false, false, false}));
    for (size_t i = 0; i < 3; ++i)
    {
        const Player& p = piece(*state, i);
        EXPECT_FALSE(p.out);
        EXPECT_EQ(p.position, p.startPosition);
        EXPECT_EQ(p.velocity, TwoFloats(0.0f, 0.0f));
        // After the reset each piece blinks again from 120, the same count it has at the start of
        // the game.
        EXPECT_EQ(p.blink.counter, 120);
    }
    // Round wins carry over the reset.
    EXPECT_EQ(piece(*state, 2).roundWins, 1);
    EXPECT_EQ(driver.music->count("playEventNote"), 1);
}

TEST(SumoGame, OutPlayersInputIsIgnoredUntilTheNextRound)
{
    MatchDriver driver(3);
    auto state = driver.make<KelvaraSumoState>();
    putAt(piece(*state, 0), TwoFloats(1000.0f, 360.0f));
    driver.step(*state);
    ASSERT_TRUE(piece(*state, 0).out);

    // Player numbers in the driver start at 1 and piece indices at 0. This press aims at piece 0,
    // which is out.
    driver.press(*state, L"P1Attract");
    driver.stick(*state, 1, 1.0f, -1.0f);
    driver.triggers(*state, 2, 1.0f, -1.0f);
    // 0.5 is the attract value the piece was left with when it went out, so the press changed
    // nothing.
    EXPECT_EQ(piece(*state, 0).attract, 0.5f);
    EXPECT_EQ(piece(*state, 0).stickX, 0.0f);
    EXPECT_EQ(piece(*state, 0).stickY, 0.0f);
    EXPECT_EQ(piece(*state, 1).attract, 1.0f); // players still in are heard

    // Once the next round starts, piece 0 is in again and its triggers and stick are taken.
    winRound(driver, *state, 2);
    ASSERT_FALSE(piece(*state, 0).out);
    driver.triggers(*state, 1, 1.0f, -1.0f);
    driver.stick(*state, 1, 1.0f, 0.0f);
    EXPECT_EQ(piece(*state, 0).attract, 1.0f);
    EXPECT_EQ(piece(*state, 0).stickX, 1.0f);
}

TEST(SumoGame, PadLevelFollowsThePlayersOwnPullNearTheOthers)
{
    MatchDriver driver(3);
    auto state = driver.make<KelvaraSumoState>();
    // While blinking no piece pushes another, but a pulling player still
    // hears its pad swell near the others, out ones included.
    putAt(piece(*state, 0), centre);
    putAt(piece(*state, 1), TwoFloats(740.0f, 360.0f));
    putAt(piece(*state, 2), TwoFloats(640.0f, 700.0f));
    // Only player 1 (piece 0) pulls, with a full trigger.
    driver.triggers(*state, 1, 1.0f, -1.0f);
    // 640,700 is 340 from the centre, so piece 2 goes out on this update.
    driver.step(*state);
    ASSERT_TRUE(piece(*state, 2).out);
    // The recorder is cleared so the levels below come only from the next update.
    driver.music->clear();
    driver.step(*state);
    EXPECT_EQ(piece(*state, 0).pushForce, TwoFloats(0.0f, 0.0f));
    // The others are 100 and 340 away. 1 - 220/384 equals the mean of 1 - 100/384 and 1 - 340/384,
    // so the out piece still counts.
    EXPECT_EQ(driver.music->lastPadLevel(0), 1.0f - 220.0f / 384.0f);
    EXPECT_EQ(driver.music->lastPadLevel(1), 0.0f); // no pull
    EXPECT_EQ(driver.music->lastPadLevel(2), 0.0f);
    // With three players, pad 3 gets no level; -1 is what the recorder reports then.
    EXPECT_EQ(driver.music->lastPadLevel(3), -1.0f); // only the players' pads

    // Nobody within reach: silent.
    putAt(piece(*state, 1), TwoFloats(1100.0f, 360.0f));
    // Distances are 460 and 384, neither under 384.
    putAt(piece(*state, 2), TwoFloats(640.0f, 744.0f));
    driver.step(*state);
    EXPECT_EQ(driver.music->lastPadLevel(0), 0.0f);
}

TEST(SumoGame, LeavingTheGameSilencesAllFourPads)
{
    MatchDriver driver(2);
    auto state = driver.make<KelvaraSumoState>();
    driver.step(*state);
    driver.music->clear();
    // Destroying the state makes exactly four calls, one setPadLevel to 0 for each pad, even with
    // two players.
    state.reset();
    ASSERT_EQ(driver.music->calls.size(), 4u);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver.music->lastPadLevel(pad), 0.0f) << pad;
}

TEST(SumoGame, PauseFreezesThePieces)
{
    MatchDriver driver(2);
    auto state = driver.make<KelvaraSumoState>();
    driver.press(*state, L"Escape");
    driver.stick(*state, 1, -1.0f, 0.0f); // taken while paused, used on resume
    TwoFloats at = piece(*state, 0).position;
    for (int i = 0; i < 10; ++i)
        driver.step(*state);
    EXPECT_EQ(piece(*state, 0).position, at);
    // The blink count does not run down while paused.
    EXPECT_EQ(piece(*state, 0).blink.counter, 120);
    EXPECT_EQ(driver.music->count("setPadLevel"), 0);
    driver.press(*state, L"Escape");
    driver.step(*state);
    // One update at full left stick after resuming moves the piece 4 units.
    EXPECT_EQ(piece(*state, 0).position.x, at.x - 4.0f);
}

TEST(SumoGame, AfterTheWinNothingMoreIsDecided)
{
    // Two event notes and then the win note; the win note is expected at hashToFloat(45), three
    // counts past 42.
    ScopedRandomCounter counter(42);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraSumoState>();
    winRound(driver, *state, 1);
    winRound(driver, *state, 1);
    EXPECT_EQ(notes(*driver.music), (std::vector<std::string>{"playEventNote", "playEventNote"}));
    driver.music->clear();
    // The third round win decides the match.
    winRound(driver, *state, 1);

    // The match-winning round: only the win note, then all four pads to 0.
    ASSERT_TRUE(state->isOver());
    EXPECT_EQ(state->getWinnerIndex(), 1);
    EXPECT_EQ(notes(*driver.music), std::vector<std::string>{"playWinNote"});
    auto win = std::find_if(driver.music->calls.begin(), driver.music->calls.end(),
                            [](const RecordingGameMusic::Call& c) { return c.name == "playWinNote"; });
    EXPECT_EQ(win->value, Random::hashToFloat(45));
    // Exactly four calls follow the win note: setPadLevel to 0 for pads 0 to 3, in order.
    ASSERT_EQ(driver.music->calls.end() - win, 5);
    for (int pad = 0; pad < 4; ++pad)
    {
        EXPECT_EQ(win[1 + pad].name, "setPadLevel");
        EXPECT_EQ(win[1 + pad].pad, pad);
        EXPECT_EQ(win[1 + pad].value, 0.0f);
    }
    EXPECT_EQ(driver.data->playerScores[1], 1);
    EXPECT_EQ(driver.data->playerScores[0], 0);

    const Player& winner = piece(*state, 1);
    // The winner stands still at 640,296, 64 above the centre.
    EXPECT_EQ(winner.position, TwoFloats(640.0f, 296.0f));
    EXPECT_EQ(winner.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(winner.repel, -1.0f);
    EXPECT_EQ(winner.attract, 0.5f);
    const TwoFloats loserAt = piece(*state, 0).position;

    // 600 updates on: no further point, no new round, no note; the winner
    // stands sending rings and the pads stay silent.
    driver.music->clear();
    size_t ringsSeen = 0;
    for (int i = 0; i < 600; ++i)
    {
        driver.step(*state);
        // Rings are added and removed over time, so the largest count seen is kept rather than the
        // final one.
        ringsSeen = std::max(ringsSeen, winner.rings.size());
    }
    EXPECT_EQ(winner.roundWins, 3);
    EXPECT_EQ(piece(*state, 0).roundWins, 0);
    EXPECT_EQ(driver.data->playerScores[1], 1);
    EXPECT_EQ(state->getRoundPause(), 0);
    // The loser stays out; no new round starts to reset it.
    EXPECT_EQ(state->getOutFlags(), (std::vector<bool>{true, false}));
    EXPECT_EQ(piece(*state, 0).position, loserAt);
    EXPECT_EQ(winner.position, TwoFloats(640.0f, 296.0f));
    EXPECT_GT(ringsSeen, 0u);
    EXPECT_EQ(notes(*driver.music), std::vector<std::string>{});
    // Every recorded call in these 600 updates is a setPadLevel.
    EXPECT_EQ(driver.music->count("setPadLevel"), static_cast<int>(driver.music->calls.size()));
    EXPECT_EQ(driver.music->lastPadLevel(1), 0.0f);
}

TEST(SumoGame, WholeMatchOnScriptedInputsToItsBanner)
{
    ScopedRandomCounter counter(42);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraSumoState>();

    // Player 1 walks towards player 2 and, once close, holds the repel
    // trigger: both pieces are driven apart, and player 2, nearer the edge,
    // goes out first. Player 2 leaves its pad alone.
    int rounds = 0;
    // Runs for at most 5000 updates; the callback sets each player's inputs on every update.
    int updates = driver.runUntil(
        *state, [&] { return state->isOver(); }, 5000,
        [&](int) {
            const Player& me = piece(*state, 0);
            const Player& other = piece(*state, 1);
            TwoFloats d = other.position - me.position;
            float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Move towards player 2 at full stick until within 250, then stand.
            if (length > 250.0f)
                driver.stick(*state, 1, d.x / length, d.y / length);
            else
                driver.stick(*state, 1, 0.0f, 0.0f);
            // Player 1 holds only the repel trigger.
            driver.triggers(*state, 1, -1.0f, 1.0f);
            driver.stick(*state, 2, 0.0f, 0.0f);
            driver.triggers(*state, 2, -1.0f, -1.0f);
            // 119 is the pause value right after a round ends, and it falls by one each update, so
            // each ended round is counted once.
            if (state->getRoundPause() == 119)
                ++rounds;
        });
    ASSERT_TRUE(state->isOver()) << updates;
    EXPECT_EQ(rounds, 2); // two rounds before the deciding one
    EXPECT_EQ(state->getWinnerIndex(), 0);
    EXPECT_EQ(piece(*state, 0).roundWins, 3);
    EXPECT_EQ(piece(*state, 1).roundWins, 0);
    EXPECT_TRUE(piece(*state, 1).out);
    EXPECT_EQ(driver.data->playerScores[0], 1);
    EXPECT_EQ(driver.data->playerScores[1], 0);
    EXPECT_EQ(notes(*driver.music), (std::vector<std::string>{"playEventNote", "playEventNote", "playWinNote"}));
    EXPECT_EQ(driver.music->lastPadLevel(0), 0.0f);
    EXPECT_EQ(driver.music->lastPadLevel(3), 0.0f);
    EXPECT_EQ(state->getBannerText(), L""); // the banner is a fixed text

    RecordingDrawer drawer;
    draw(*state, drawer);
    auto texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].names[0], L"winner!");
    EXPECT_EQ(texts[0].names[1], L"WinnerFont");
    // The text spans the 1280-wide field at 128 below the centre.
    EXPECT_EQ(texts[0].positions[0], TwoFloats(0.0f, 360.0f + 128.0f));
    EXPECT_EQ(texts[0].numbers[0], 1280.0f);
    EXPECT_EQ(texts[0].ints[0], 1);
    auto images = drawer.callsTo("drawImage");
    // Three Life images, matching the winner's three round wins; the loser has none.
    EXPECT_EQ(std::count_if(images.begin(), images.end(), [](const DrawerCall& c) { return c.names[0] == L"Life"; }),
              3);

    // Finished: the triggers do nothing, any other action leaves.
    driver.press(*state, L"P1Attract");
    // After the match a trigger press leaves attract at 0.5.
    EXPECT_EQ(piece(*state, 0).attract, 0.5f);
    EXPECT_TRUE(driver.app.changes.empty());
    // Any other action changes to the TitleScreen state.
    driver.press(*state, L"Action");
    ASSERT_EQ(driver.app.changes.size(), 1u);
    EXPECT_EQ(driver.app.changes[0].first, L"TitleScreen");
}

TEST(SumoGame, MadeByItsCreatorWithoutMusic)
{
    FakeApplication app;
    app.globalData = std::make_shared<KelvaraGlobalData>();
    // An empty Sounder pointer: the state is made with no music.
    auto state = kelvaraSumoStateCreator.create(&app, std::shared_ptr<Sounder>());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->getName(), L"KelvaraSumoState");
    // Without a driver setting the count, the creator makes four players.
    EXPECT_EQ(dynamic_cast<KelvaraSumoState*>(state.get())->getPlayers().size(), 4u);
    // One update must run without music attached.
    state->update();
}
