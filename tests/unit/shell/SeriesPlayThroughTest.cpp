// A whole 7-game series played headless through the game's own registrations:
// title screen, selector, the series menu, before each game the points and
// the instructions screen, the game itself, and at the end the final points,
// the winners and the title screen again. Every game plays for real. Three
// are won on scripted input by the player the script picks, the Ball match
// runs out on a fast clock in a draw, and the others run on the fast clock
// and are then left from their pause, which gives no points. Random's counter
// is fixed, so the series' order and the worlds (the race's anchors) are the
// same in every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/CmdLineParams.h"
#include "src/KelvaraGlobalData.h"
#include "src/games/fight/KelvaraFightState.h"
#include "src/games/race/KelvaraRaceState.h"
#include "src/games/sumo/KelvaraSumoState.h"
#include "src/shell/GameCatalogue.h"
#include "src/shell/MetaSeriesState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"

namespace
{
using Points = std::array<int, 2>;

// What each game of the run gives players 1 and 2: the scripted winners and
// the Ball match's draw (a point for each); a game left from its pause gives
// nothing.
const std::map<std::wstring, Points> pointsOfTheRun = {
    {L"KelvaraSumo", {0, 1}},  {L"KelvaraRace", {1, 0}},     {L"KelvaraFight", {1, 0}}, {L"KelvaraBall", {1, 1}},
    {L"KelvaraCollect", {0, 0}}, {L"KelvaraScramble", {0, 0}}, {L"KelvaraSwarm", {0, 0}},
};

// The stick of a player pointed at a target at full length.
TwoFloats towards(const TwoFloats& from, const TwoFloats& to)
{
    return (to - from).normalised();
}

class SeriesPlayThrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::wstring> noArguments;
        CmdLineParams params(noArguments);
        settings.setUpApp(params, &driver.app, nullptr);
    }

    std::wstring name() const { return driver.current() ? driver.current()->getName() : L""; }
    void press(const std::wstring& action)
    {
        driver.press(*driver.current(), action);
        driver.follow();
    }
    void release(const std::wstring& action)
    {
        driver.release(*driver.current(), action);
        driver.follow();
    }
    void step(unsigned ms = 16)
    {
        driver.step(*driver.current(), ms);
        driver.follow();
    }
    std::vector<DrawerCall> drawn()
    {
        drawer.clearCalls();
        std::shared_ptr<Drawer> d(&drawer, [](Drawer*) {});
        driver.current()->draw(d, 0.0f);
        return drawer.calls;
    }
    MetaSeriesState* series() const { return dynamic_cast<MetaSeriesState*>(driver.current()); }

    // Plays the running game to a win on scripted input, 16 ms an update,
    // and checks that the chosen player won and sees "winner!". Returns false
    // for a game without a script.
    bool playToAWin(const std::wstring& game)
    {
        GameState& state = *driver.current();
        if (game == L"KelvaraSumoState")
        {
            // Player 1 walks out of the ring every round, so player 2 is the
            // last one in three times.
            auto& sumo = dynamic_cast<KelvaraSumoState&>(state);
            driver.runUntil(sumo, [&] { return sumo.isOver(); }, 2000,
                            [&](int) { driver.stick(sumo, 1, 1.0f, 0.0f); });
            EXPECT_EQ(sumo.getWinnerIndex(), 1) << "Sumo: player 2 is the last in the ring";
        }
        else if (game == L"KelvaraRaceState")
        {
            // Player 1 runs to the right on its stick alone; player 2 stays at
            // the start.
            auto& race = dynamic_cast<KelvaraRaceState&>(state);
            driver.runUntil(race, [&] { return !race.getBannerText().empty(); }, 8000,
                            [&](int) { driver.stick(race, 1, 1.0f, 0.0f); });
            EXPECT_GT(race.getPlayers()[0]->position.x, KelvaraRaceState::finishLine) << "Race: player 1 is over the line";
        }
        else if (game == L"KelvaraFightState")
        {
            // Player 2 walks into the ball until its three lives are gone.
            auto& fight = dynamic_cast<KelvaraFightState&>(state);
            driver.runUntil(fight, [&] { return fight.isOver(); }, 2000, [&](int) {
                const TwoFloats stick =
                    towards(fight.getPlayers()[1]->position, fight.getBalls()[0]->position);
                driver.stick(fight, 2, stick.x, stick.y);
            });
            EXPECT_TRUE(fight.getPlayers()[0]->hasLives()) << "Fight: player 1 is the last standing";
            EXPECT_FALSE(fight.getPlayers()[1]->hasLives());
        }
        else
            return false;
        drawn();
        EXPECT_TRUE(drawer.drewText(L"winner!")) << "the game shows its winner";
        return true;
    }

    // The points screen as the players see it: each player's points as a
    // number and, for a player with points, a black bar of its share of the
    // seven games, 400 units for all of them, standing 112 above the bottom
    // with the number just above it.
    void expectPointsShown(const Points& points, float leftEdge, float spacing)
    {
        std::vector<DrawerCall> rects = drawer.callsTo("fillRect"); // the white background first
        std::vector<DrawerCall> numbers;
        for (const DrawerCall& call : drawer.callsTo("drawTextDirect"))
            if (call.names[0] != L"next game:")
                numbers.push_back(call);
        ASSERT_EQ(numbers.size(), 2u);
        size_t bar = 1;
        for (int p = 0; p < 2; ++p)
        {
            SCOPED_TRACE(::testing::Message() << "player " << p + 1);
            const float x = leftEdge + static_cast<float>(p) * spacing;
            const float height = static_cast<float>(points[p]) * 400.0f / 7.0f;
            EXPECT_EQ(numbers[p].names[0], std::to_wstring(points[p]));
            EXPECT_FLOAT_EQ(numbers[p].positions[0].x, x);
            EXPECT_FLOAT_EQ(numbers[p].positions[0].y, 720.0f - 112.0f - height - 8.0f);
            if (points[p] == 0)
                continue;
            ASSERT_LT(bar, rects.size()) << "a bar for the points";
            EXPECT_FLOAT_EQ(rects[bar].positions[0].x, x);
            EXPECT_FLOAT_EQ(rects[bar].positions[0].y, 720.0f - 112.0f - height);
            EXPECT_FLOAT_EQ(rects[bar].positions[1].x, 64.0f);
            EXPECT_FLOAT_EQ(rects[bar].positions[1].y, height);
            EXPECT_EQ(rects[bar].colours[0], (ColourRGB{{0.0f, 0.0f, 0.0f}}));
            ++bar;
        }
        EXPECT_EQ(rects.size(), bar) << "no bar for a player without points";
    }

    // Set before anything draws from Random: the series' order and the worlds.
    ScopedRandomCounter randomCounter{4242};
    MatchDriver driver{2};
    AppSettings settings;
    RecordingDrawer drawer;
};
}

TEST_F(SeriesPlayThrough, SevenGamesFromTheSelectorToTheWinnersAndBackToTheTitle)
{
    KelvaraGlobalData& data = *driver.data;
    data.playerScores[0] = 5; // left from earlier play: the selector clears it

    driver.app.changeState(L"-start state-", L"");
    driver.follow();
    ASSERT_EQ(name(), L"TitleScreen");
    press(L"Action");
    ASSERT_EQ(name(), L"GameSelector");
    press(L"Action"); // its first entry: the series, with no instructions screen
    ASSERT_EQ(name(), L"MetaSeriesState");
    ASSERT_EQ(series()->getPhase(), MetaSeriesState::Menu);
    EXPECT_EQ(data.playerScores[0], 0);
    press(L"Action"); // "7 game series"
    ASSERT_EQ(series()->getPhase(), MetaSeriesState::BetweenGames);
    const std::vector<std::wstring> order = data.seriesGames;
    ASSERT_EQ(order.size(), 7u);

    const float spacing = (1280.0f - 538.0f - 128.0f) / 3.0f;
    Points expected = {0, 0}; // the points the players should see so far
    std::vector<std::wstring> played;
    int won = 0;
    for (size_t g = 0; g < order.size(); ++g)
    {
        SCOPED_TRACE(::testing::Message() << "game " << g + 1);
        const std::wstring game = order[g] + L"State";
        ASSERT_EQ(name(), L"MetaSeriesState");
        ASSERT_EQ(series()->getPhase(), MetaSeriesState::BetweenGames);
        EXPECT_EQ(data.seriesIndex, static_cast<int>(g));
        // The next game's title shot, and the points so far.
        std::vector<DrawerCall> calls = drawn();
        ASSERT_GE(drawer.callsTo("drawImage").size(), 1u);
        EXPECT_EQ(drawer.callsTo("drawImage")[0].names[0], GameCatalogue::find(game).titleShot);
        std::vector<std::wstring> texts = drawer.texts();
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"next game:", std::to_wstring(expected[0]),
                                                    std::to_wstring(expected[1])}));
        expectPointsShown(expected, 538.0f, spacing);

        // Both players hold a trigger: the instructions of the next game.
        press(L"P1Attract");
        press(L"P2Repel");
        ASSERT_EQ(name(), L"MetaSeriesState") << "the count is made by the update";
        step();
        ASSERT_EQ(name(), L"Instructions");
        EXPECT_EQ(data.nextGame, game);
        release(L"P1Attract");
        release(L"P2Repel");
        for (int i = 0; i < 30; ++i)
            step();
        ASSERT_EQ(name(), L"Instructions") << "a trigger held over does not count";
        press(L"P1Attract");
        press(L"P2Attract");
        step();
        ASSERT_EQ(name(), game);
        played.push_back(game);
        EXPECT_EQ(data.returnState, L"MetaSeriesState");
        EXPECT_EQ(data.ballGameDuration, 119.99f) << "a series' ball match lasts two minutes";
        release(L"P1Attract");
        release(L"P2Attract");

        // The game: played to a win on a script, or run on a fast clock and
        // then left (finished or from its pause).
        if (playToAWin(game))
            ++won;
        else
            for (int i = 0; i < 200 && name() == game; ++i)
                step(1000);
        if (name() == game)
            press(L"Escape");
        if (name() == game)
            press(L"Action");
        ASSERT_EQ(name(), L"MetaSeriesState") << "back from the game";
        for (int p = 0; p < 2; ++p)
            expected[p] += pointsOfTheRun.at(order[g])[p];
    }
    EXPECT_EQ(won, 3) << "Sumo, Race and Fight were won on purpose";

    // Every game once; the series is over.
    ASSERT_EQ(name(), L"MetaSeriesState");
    MetaSeriesState* end = series();
    ASSERT_EQ(end->getPhase(), MetaSeriesState::Finished);
    EXPECT_EQ(data.seriesIndex, 7);
    std::vector<std::wstring> sortedPlayed = played;
    std::sort(sortedPlayed.begin(), sortedPlayed.end());
    std::vector<std::wstring> seven;
    for (const std::wstring& g : MetaSeriesState::seriesNames())
        seven.push_back(g + L"State");
    std::sort(seven.begin(), seven.end());
    EXPECT_EQ(sortedPlayed, seven);

    // Player 1 won Race and Fight, player 2 Sumo, and the Ball draw gave
    // each a point: 3 to 2, player 1 alone wins the series.
    EXPECT_EQ(data.playerScores[0], 3);
    EXPECT_EQ(data.playerScores[1], 2);
    EXPECT_EQ(end->getWinners(), std::vector<int>{0});

    // The final points stand alone for 120 updates, then the win note and the winners.
    const int notes = driver.music->count("playWinNote");
    for (int i = 0; i < 119; ++i)
        step();
    drawn();
    EXPECT_EQ(drawer.texts(), (std::vector<std::wstring>{L"3", L"2"}));
    expectPointsShown({3, 2}, 128.0f, (1280.0f - 256.0f) / 3.0f);
    EXPECT_EQ(driver.music->count("playWinNote"), notes);
    step();
    EXPECT_EQ(driver.music->count("playWinNote"), notes + 1);
    drawn();
    EXPECT_EQ(drawer.texts(), (std::vector<std::wstring>{L"winner!"}));
    EXPECT_EQ(drawer.imagesDrawn(L"Player1"), 1) << "the winner stands alone";
    EXPECT_EQ(drawer.imagesDrawn(L"Player2"), 0);

    // Any button: the title screen, showing the two players chosen before.
    press(L"Action");
    ASSERT_EQ(name(), L"TitleScreen");
    drawn();
    EXPECT_TRUE(drawer.drewText(L"play game\nnum players: 2\nexit"));
}
