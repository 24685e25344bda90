// A whole 7-game series played headless through the game's own registrations:
// title screen, selector, the series menu, before each game the points and
// the instructions screen, the game itself, and at the end the final points,
// the winners and the title screen again. Games that are built play for real
// (run on a fast clock, then left through their pause or end); the names of
// those not built yet are stand-ins that give their winners a point and
// return at their first update.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/CmdLineParams.h"
#include "src/KelvaraGlobalData.h"
#include "src/shell/GameCatalogue.h"
#include "src/shell/MetaSeriesState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/RecordingGameState.h"

namespace
{
// Winners (0-based players) of each stand-in game.
const std::map<std::wstring, std::vector<int>> standInWinners = {
    {L"KelvaraFight", {0}},   {L"KelvaraBall", {1}},      {L"KelvaraRace", {0}},  {L"KelvaraSumo", {1}},
    {L"KelvaraCollect", {0, 1}}, {L"KelvaraScramble", {0}}, {L"KelvaraSwarm", {1}},
};

class SeriesPlayThrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::wstring> noArguments;
        CmdLineParams params(noArguments);
        settings.setUpApp(params, &driver.app, nullptr);
        for (const std::wstring& game : MetaSeriesState::seriesNames())
        {
            const std::wstring state = game + L"State";
            if (driver.app.states.findCreator(state))
                continue; // built: the real game plays
            auto creator = std::make_unique<RecordingStateCreator>(state);
            KelvaraGlobalData* shared = driver.data.get();
            const std::vector<int> winners = standInWinners.at(game);
            creator->hook = [shared, winners](RecordingGameState& s, const std::string& handler) {
                if (handler != "update")
                    return;
                for (int w : winners)
                    shared->playerScores[w] += 1;
                s.changeState(shared->returnState, L"");
            };
            driver.app.registerGameStateCreator(state, creator.get(), false);
            standIns.push_back(std::move(creator));
        }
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

    MatchDriver driver{2};
    AppSettings settings;
    std::vector<std::unique_ptr<RecordingStateCreator>> standIns;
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

    std::vector<std::wstring> played;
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
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"next game:", std::to_wstring(data.playerScores[0]),
                                                    std::to_wstring(data.playerScores[1])}));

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

        // The game: a stand-in returns at once with its points; a real game
        // runs on a fast clock and is then left (finished or from its pause).
        const int before[2] = {data.playerScores[0], data.playerScores[1]};
        const bool standIn = dynamic_cast<RecordingGameState*>(driver.current()) != nullptr;
        for (int i = 0; i < 200 && name() == game; ++i)
            step(1000);
        if (name() == game)
            press(L"Escape");
        if (name() == game)
            press(L"Action");
        ASSERT_EQ(name(), L"MetaSeriesState") << "back from the game";
        if (standIn)
            for (int p = 0; p < 2; ++p)
            {
                const std::vector<int>& w = standInWinners.at(order[g]);
                const int won = std::count(w.begin(), w.end(), p) ? 1 : 0;
                EXPECT_EQ(data.playerScores[p], before[p] + won) << "player " << p + 1;
            }
    }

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

    // The winners are the players with the most points.
    const int p1 = data.playerScores[0];
    const int p2 = data.playerScores[1];
    std::vector<int> expected;
    if (p1 >= p2)
        expected.push_back(0);
    if (p2 >= p1)
        expected.push_back(1);
    EXPECT_EQ(end->getWinners(), expected) << p1 << " : " << p2;

    // The final points stand alone for 120 updates, then the win note and the winners.
    const int notes = driver.music->count("playWinNote");
    for (int i = 0; i < 119; ++i)
        step();
    drawn();
    EXPECT_EQ(drawer.texts(), (std::vector<std::wstring>{std::to_wstring(p1), std::to_wstring(p2)}));
    EXPECT_EQ(driver.music->count("playWinNote"), notes);
    step();
    EXPECT_EQ(driver.music->count("playWinNote"), notes + 1);
    drawn();
    EXPECT_EQ(drawer.texts(),
              (std::vector<std::wstring>{expected.size() == 1 ? L"winner!" : L"disappointing draw!"}));

    // Any button: the title screen, showing the two players chosen before.
    press(L"Action");
    ASSERT_EQ(name(), L"TitleScreen");
    drawn();
    EXPECT_TRUE(drawer.drewText(L"play game\nnum players: 2\nexit"));
}
