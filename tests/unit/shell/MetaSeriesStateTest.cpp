// The series mode: where a series stands when the state is made, the three
// ways of making a series, the menu and pickers, readiness between games, the
// points bars and the winners.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/KelvaraGlobalData.h"
#include "src/games/common/PlayerRing.h"
#include "src/shell/MetaSeriesState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// The seven games in the selector's order; the series tests compare against this list.
const std::vector<std::wstring> sevenGames = {L"KelvaraFight",   L"KelvaraBall",     L"KelvaraRace",
                                              L"KelvaraSumo",    L"KelvaraCollect",  L"KelvaraScramble",
                                              L"KelvaraSwarm"};

class SeriesMode : public ::testing::Test
{
protected:
    // The MatchDriver builds the state on its own fake application and shared data, which data()
    // exposes.
    std::unique_ptr<MetaSeriesState> make() { return driver.make<MetaSeriesState>(); }

    // A series under way: its games, the index of the next one, the points.
    std::unique_ptr<MetaSeriesState> makeAt(const std::vector<std::wstring>& games, int index,
                                            std::vector<int> points = {})
    {
        // The series fields are set before construction, because construction reads them to decide
        // the starting phase.
        data().setSeriesGames(games);
        data().seriesIndex = index;
        for (size_t i = 0; i < 4; ++i)
            data().playerScores[i] = i < points.size() ? points[i] : 0;
        return make();
    }

    void updates(MetaSeriesState& s, int n)
    {
        for (int i = 0; i < n; ++i)
            driver.step(s);
    }

    // Clears earlier calls, then draws with 0.5 and returns every call in order.
    std::vector<DrawerCall> drawn(MetaSeriesState& s)
    {
        drawer.clearCalls();
        std::shared_ptr<Drawer> d(&drawer, [](Drawer*) {});
        s.draw(d, 0.5f);
        return drawer.calls;
    }

    // Keeps only the calls to one drawer method, in their original order.
    static std::vector<DrawerCall> only(const std::vector<DrawerCall>& calls, const std::string& slot)
    {
        std::vector<DrawerCall> out;
        for (const DrawerCall& c : calls)
            if (c.slot == slot)
                out.push_back(c);
        return out;
    }

    KelvaraGlobalData& data() { return *driver.data; }

    MatchDriver driver{2};
    RecordingDrawer drawer;
};
}

TEST_F(SeriesMode, TheGamesAreTheSevenOfTheSelectorInItsOrder)
{
    EXPECT_EQ(MetaSeriesState::seriesNames(), sevenGames);
}

TEST_F(SeriesMode, ConstructionFindsWhereTheSeriesStands)
{
    struct Case
    {
        int games;
        int index;
        int phase;
    };
    // With no games, or with index 0, the state shows the menu. An index from 1 up to one less
    // than the count means waiting between games. An index at or beyond the count means the series
    // is over.
    const Case cases[] = {
        {0, 0, MetaSeriesState::Menu},         // a new series from the selector
        {0, 2, MetaSeriesState::Menu},         // no list: nothing under way
        {3, 0, MetaSeriesState::Menu},
        {3, 1, MetaSeriesState::BetweenGames},
        {3, 2, MetaSeriesState::BetweenGames},
        {3, 3, MetaSeriesState::Finished},
        {3, 4, MetaSeriesState::Finished},     // past the end: over, never a next game beyond the list
        {3, 50, MetaSeriesState::Finished},
    };
    for (const Case& c : cases)
    {
        // Stale values that construction overwrites in every phase: the return state becomes
        // MetaSeriesState and the ball game gets 119.99 again.
        data().returnState = L"TitleScreen";
        data().ballGameDuration = 179.99f;
        auto series = makeAt(std::vector<std::wstring>(sevenGames.begin(), sevenGames.begin() + c.games), c.index);
        EXPECT_EQ(series->getPhase(), c.phase) << c.games << " games, index " << c.index;
        // The finished timer starts at 120 only when the series is over; otherwise it is 0.
        EXPECT_EQ(series->getFinishedTimer(), c.phase == MetaSeriesState::Finished ? 120 : 0);
        EXPECT_EQ(data().returnState, L"MetaSeriesState");
        EXPECT_EQ(data().ballGameDuration, 119.99f);
        EXPECT_EQ(data().seriesIndex, c.index) << "the state leaves the shared series alone";
        // It runs and draws whatever the index.
        updates(*series, 130);
        drawn(*series);
        // No phase asks for a state change on its own within 130 updates.
        EXPECT_TRUE(driver.app.changes.empty());
    }
}

TEST_F(SeriesMode, TheSevenGameSeriesIsEveryGameOnceInARandomOrder)
{
    data().numPlayers = 3; // the Ball game stays in for three players
    std::set<std::vector<std::wstring>> orders;
    for (int seed : {1, 77, 4242, 99999})
    {
        // Each pass seeds the random draw through ScopedRandomCounter, so different passes can
        // give different orders.
        ScopedRandomCounter counter(seed);
        auto series = make();
        // Action on the first menu entry makes the seven-game series and waits for the first game,
        // at index 0.
        driver.press(*series, L"Action");
        EXPECT_EQ(series->getPhase(), MetaSeriesState::BetweenGames);
        EXPECT_EQ(data().seriesIndex, 0);
        orders.insert(data().seriesGames);
        // Sorted, the drawn list equals the seven games, so each of them comes exactly once.
        std::vector<std::wstring> sorted = data().seriesGames;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::wstring> expected = sevenGames;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "seed " << seed;
    }
    EXPECT_GT(orders.size(), 1u) << "the order is drawn";
}

TEST_F(SeriesMode, TheRandomFiveSeriesDrawsFiveDifferentGames)
{
    for (int seed : {3, 1000, 65536})
    {
        ScopedRandomCounter counter(seed);
        auto series = make();
        driver.press(*series, L"P2Down"); // a key on any player's pad moves the choice
        EXPECT_EQ(series->getChoice(), 1);
        // Return confirms choice 1, the random five.
        driver.press(*series, L"Return");
        EXPECT_EQ(series->getPhase(), MetaSeriesState::BetweenGames);
        const std::vector<std::wstring>& games = data().seriesGames;
        ASSERT_EQ(games.size(), 5u);
        // Five distinct names in a set show that no game is drawn twice.
        EXPECT_EQ(std::set<std::wstring>(games.begin(), games.end()).size(), 5u) << "seed " << seed;
        for (const std::wstring& g : games)
            EXPECT_NE(std::find(sevenGames.begin(), sevenGames.end(), g), sevenGames.end()) << g;
    }
}

TEST_F(SeriesMode, TheMenuChoiceWrapsBothWaysOncePerCooldown)
{
    auto series = make();
    // There are three entries: Up at entry 0 wraps to entry 2 and starts the cool-down.
    series->analogueInput(L"P1Up", -1.0f, 0, 1);
    EXPECT_EQ(series->getChoice(), 2) << "Up from the first entry goes to the last";
    // Both the second Up and another player's Down are dropped while the cool-down runs.
    series->analogueInput(L"P1Up", -1.0f, 0, 1);
    series->analogueInput(L"P3Down", 1.0f, 2, 1);
    EXPECT_EQ(series->getChoice(), 2) << "blocked while the cool-down runs";
    updates(*series, 19);
    series->analogueInput(L"P1Down", 0.6f, 0, 1);
    EXPECT_EQ(series->getChoice(), 2) << "19 updates are not enough";
    // The twentieth update ends the cool-down; 0.6 is past the 0.5 needed, so this Down wraps from
    // 2 to 0.
    driver.step(*series);
    series->analogueInput(L"P1Down", 0.6f, 0, 1);
    EXPECT_EQ(series->getChoice(), 0) << "Down from the last entry goes to the first";
    updates(*series, 20);
    // The control decides, not the sign; values up to 0.5 and stray digits do nothing.
    series->analogueInput(L"P1Down", -0.5f, 0, 1);
    series->analogueInput(L"P5Down", 1.0f, 0, 1);
    series->analogueInput(L"PxDown", 1.0f, 0, 1);
    EXPECT_EQ(series->getChoice(), 0);
    // A cool-down that has not restarted shows that the weak value and the stray prefixes were all
    // ignored.
    EXPECT_LE(series->getUpDownCooldown(), 0.0f);
    // Down with -0.9 still moves down, since the control name decides the direction and the size
    // of the value decides whether it counts.
    series->analogueInput(L"P4Down", -0.9f, 3, 1);
    EXPECT_EQ(series->getChoice(), 1);
    // A key moves it once per press; its release (value 0) does nothing.
    updates(*series, 20);
    // The press moves the choice from 1 to 0; the release that follows does not move it back.
    driver.press(*series, L"P1Up");
    driver.release(*series, L"P1Up");
    EXPECT_EQ(series->getChoice(), 0);
    // Triggers neither move nor confirm.
    updates(*series, 20);
    driver.press(*series, L"P1Attract");
    EXPECT_EQ(series->getChoice(), 0);
    EXPECT_EQ(series->getPhase(), MetaSeriesState::Menu);
}

TEST_F(SeriesMode, TheCustomSeriesKeepsTheChosenCountAndOrder)
{
    auto series = make();
    driver.press(*series, L"P1Up"); // to "custom series"
    // Action on the custom entry opens the count picker, starting at 5.
    driver.press(*series, L"Action");
    ASSERT_EQ(series->getPhase(), MetaSeriesState::ChooseCount);
    EXPECT_EQ(series->getCustomCount(), 5);

    // The count wraps within 2 to 10, one step per cool-down.
    const int expectedCounts[] = {6, 7, 8, 9, 10, 2};
    // Each Right counts once per cool-down: 5 goes up to 10 and then wraps to 2.
    for (int expected : expectedCounts)
    {
        series->analogueInput(L"P1Right", 1.0f, 0, 0);
        series->analogueInput(L"P1Right", 1.0f, 0, 0); // dropped: within the cool-down
        EXPECT_EQ(series->getCustomCount(), expected);
        updates(*series, 20);
    }
    // Left from 2 wraps back to 10.
    series->analogueInput(L"P2Left", -1.0f, 1, 0);
    EXPECT_EQ(series->getCustomCount(), 10);
    updates(*series, 20);
    // Seven steps left from 10 reach 3.
    for (int i = 0; i < 7; ++i)
    {
        series->analogueInput(L"P1Left", -1.0f, 0, 0);
        updates(*series, 20);
    }
    EXPECT_EQ(series->getCustomCount(), 3);

    // Buttons and keys confirm, player actions included.
    driver.press(*series, L"P1Right");
    ASSERT_EQ(series->getPhase(), MetaSeriesState::PickGames);
    EXPECT_EQ(series->getCustomCount(), 3);
    // Picking starts on entry 0, the first of the seven.
    EXPECT_EQ(series->getPick(), 0);

    // The pick wraps within the seven: Left from Fight shows Swarm.
    series->analogueInput(L"P1Left", -1.0f, 0, 0);
    EXPECT_EQ(series->getPick(), 6);
    updates(*series, 20);
    // Right from 6 wraps back to 0, and two more steps reach 2, KelvaraRace.
    series->analogueInput(L"P1Right", 1.0f, 0, 0);
    EXPECT_EQ(series->getPick(), 0);
    updates(*series, 20);
    series->analogueInput(L"P1Right", 1.0f, 0, 0);
    updates(*series, 20);
    series->analogueInput(L"P1Right", 1.0f, 0, 0);
    ASSERT_EQ(series->getPick(), 2);
    // Space confirms the pick and adds Race as the first of the three games; the pick stays on
    // Race.
    driver.press(*series, L"Space");
    EXPECT_EQ(series->getCustomList(), (std::vector<std::wstring>{L"KelvaraRace"}));

    std::vector<DrawerCall> calls = drawn(*series);
    std::vector<DrawerCall> texts = only(calls, "drawTextDirect");
    ASSERT_EQ(texts.size(), 1u);
    // One numbered line per game in the count: picked games by name, the slot being chosen as
    // "...", and later slots empty.
    EXPECT_EQ(texts[0].names[0], L"1) KelvaraRace\n2) ...\n3) \n");
    EXPECT_EQ(texts[0].names[1], L"TimeFont");
    EXPECT_EQ(texts[0].positions[0], TwoFloats(32.0f, 64.0f));
    EXPECT_EQ(texts[0].numbers[0], 360.0f);
    EXPECT_EQ(texts[0].ints[0], 0) << "left aligned";
    std::vector<DrawerCall> images = only(calls, "drawImage");
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].names[0], L"KelvaraRaceTitleShot");
    // The shot of the game under the pick, with the mirrored arrow to its left at x 707 and the
    // plain arrow to its right at x 1187.
    EXPECT_EQ(images[0].positions[0], TwoFloats(742.0f, 64.0f));
    EXPECT_EQ(images[1].names[0], L"SelectorArrowSmall");
    EXPECT_EQ(images[1].positions[0], TwoFloats(707.0f, 319.0f));
    EXPECT_EQ(images[1].positions[1], TwoFloats(-1.0f, 1.0f));
    EXPECT_EQ(images[2].positions[0], TwoFloats(1187.0f, 319.0f));
    EXPECT_EQ(images[2].positions[1], TwoFloats(1.0f, 1.0f));

    // The same game may come twice; the last pick starts the series.
    driver.press(*series, L"P3Attract");
    // The trigger press confirmed Race a second time; with two of three picked, picking goes on.
    EXPECT_EQ(series->getPhase(), MetaSeriesState::PickGames);
    updates(*series, 20);
    // Left from Race moves to 1, KelvaraBall, and its confirmation completes the list and starts
    // the series at index 0.
    series->analogueInput(L"P1Left", -1.0f, 0, 0);
    driver.press(*series, L"Action");
    EXPECT_EQ(series->getPhase(), MetaSeriesState::BetweenGames);
    EXPECT_EQ(data().seriesGames, (std::vector<std::wstring>{L"KelvaraRace", L"KelvaraRace", L"KelvaraBall"}));
    EXPECT_EQ(data().seriesIndex, 0);
    // Making the series only changes the phase; no state change is asked for.
    EXPECT_TRUE(driver.app.changes.empty());
}

TEST_F(SeriesMode, ChoosingTheCountDrawsItBetweenArrows)
{
    auto series = make();
    driver.press(*series, L"P1Up");
    driver.press(*series, L"Action");
    std::vector<DrawerCall> calls = drawn(*series);
    ASSERT_EQ(calls[0].slot, "fillRect");
    EXPECT_EQ(calls[0].positions[1], TwoFloats(1280.0f, 720.0f));
    std::vector<DrawerCall> texts = only(calls, "drawTextDirect");
    ASSERT_EQ(texts.size(), 1u);
    // The count is written out as "num games: 5", in TitleFont.
    EXPECT_EQ(texts[0].names[0], L"num games: 5");
    EXPECT_EQ(texts[0].names[1], L"TitleFont");
    EXPECT_EQ(texts[0].positions[0], TwoFloats(0.0f, 392.0f));
    // Alignment 1 here, against the 0 of the left-aligned list of picks.
    EXPECT_EQ(texts[0].ints[0], 1);
    std::vector<DrawerCall> images = only(calls, "drawImage");
    ASSERT_EQ(images.size(), 2u);
    // The arrows sit on either side of the count at x 432 and 848, with the left one mirrored.
    EXPECT_EQ(images[0].positions[0], TwoFloats(432.0f, 319.0f));
    EXPECT_EQ(images[0].positions[1], TwoFloats(-1.0f, 1.0f));
    EXPECT_EQ(images[1].positions[0], TwoFloats(848.0f, 319.0f));
}

TEST_F(SeriesMode, TheMenuShowsTheHeadingTheThreeSeriesAndTheBar)
{
    auto series = make();
    // Down moves the choice to entry 1.
    series->analogueInput(L"P1Down", 1.0f, 0, 1);
    std::vector<DrawerCall> calls = drawn(*series);
    // Exactly four calls: the white background, the heading image, the three menu lines, and the
    // selector bar.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].slot, "fillRect");
    EXPECT_EQ(calls[0].colours[0], (ColourRGB{{1.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(calls[1].names[0], L"MetaSeriesTitle");
    EXPECT_EQ(calls[1].positions[0], TwoFloats(438.0f, 64.0f));
    EXPECT_EQ(calls[2].slot, "drawText");
    EXPECT_EQ(calls[2].names, (std::vector<std::wstring>{L"7 game series\nrandom 5 series\ncustom series", L"TitleFont"}));
    EXPECT_EQ(calls[2].positions[0], TwoFloats(0.0f, 488.0f));
    EXPECT_EQ(calls[2].numbers[0], 1280.0f);
    EXPECT_EQ(calls[2].ints[0], 1);
    EXPECT_EQ(calls[2].colours[0], (ColourRGB{{0.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(calls[3].names[0], L"TitleSelector");
    // With choice 1, the bar is drawn at y 524.
    EXPECT_EQ(calls[3].positions[0], TwoFloats(347.0f, 524.0f));
}

TEST_F(SeriesMode, ReadySlotsAreCountedOverAllFourSlots)
{
    struct Case
    {
        int players;
        // Numbered from 1, as in the P1 to P4 prefixes.
        std::vector<int> pulling; // player numbers holding a trigger
        bool starts;
    };
    const Case cases[] = {
        {2, {1}, false},
        {2, {1, 2}, true},
        {2, {1, 3}, true},        // a third pad counts without taking part
        {2, {1, 2, 3}, false},    // three is not two
        {3, {1, 2, 4}, true},
        {4, {1, 2, 3}, false},
        {4, {1, 2, 3, 4}, true},
    };
    for (const Case& c : cases)
    {
        data().numPlayers = c.players;
        driver.app.changes.clear();
        // Index 1 of three games means waiting before the second game.
        auto series = makeAt({L"KelvaraSumo", L"KelvaraRace", L"KelvaraFight"}, 1);
        for (int n : c.pulling)
            driver.triggers(*series, n, n % 2 ? 1.0f : -1.0f, n % 2 ? -1.0f : 1.0f);
        EXPECT_TRUE(driver.app.changes.empty()) << "the count is made by the update";
        driver.step(*series);
        driver.step(*series); // a second update never moves the series on twice
        if (c.starts)
        {
            ASSERT_EQ(driver.app.changes.size(), 1u) << c.players << " players";
            EXPECT_EQ(driver.app.changes[0].first, L"Instructions");
            // The next game is the listed name at the current index plus "State": Race at index 1
            // gives KelvaraRaceState, and the index moves on to 2.
            EXPECT_EQ(data().nextGame, L"KelvaraRaceState");
            EXPECT_EQ(data().seriesIndex, 2);
        }
        else
        {
            EXPECT_TRUE(driver.app.changes.empty()) << c.players << " players";
            // Without a start the index stays where it was.
            EXPECT_EQ(data().seriesIndex, 1);
        }
    }
}

TEST_F(SeriesMode, KeysAndTriggersMakeRingsBetweenGames)
{
    data().numPlayers = 4;
    // Four players with two ready slots never start, so the rings can be watched.
    auto series = makeAt({L"KelvaraSumo", L"KelvaraRace"}, 1, {1, 0, 0, 0});
    // The key press gives slot 0 an attract force, and player 3's triggers push.
    driver.press(*series, L"P1Attract");
    driver.triggers(*series, 3, -1.0f, 1.0f);
    driver.step(*series); // the countdown started at 30: no ring yet
    EXPECT_TRUE(series->getRings(0).empty());
    // Thirty more updates make 31 in all, which brings the first ring.
    updates(*series, 30);
    ASSERT_EQ(series->getRings(0).size(), 1u);
    ASSERT_EQ(series->getRings(2).size(), 1u);
    EXPECT_LT(series->getRings(0)[0]->size, 1.0f) << "attracting: a closing ring";
    EXPECT_GT(series->getRings(2)[0]->size, 0.05f) << "repelling: a widening ring";
    driver.release(*series, L"P1Attract");
    EXPECT_EQ(series->getAttract(0), 0.0f);
    // After 31 more updates, slot 2 is still pushing and gets a second ring; slot 0 keeps only its
    // old ring, because a ring lives until its tween is done.
    updates(*series, 31);
    EXPECT_EQ(series->getRings(0).size(), 1u) << "no new ring once released";
    EXPECT_EQ(series->getRings(2).size(), 2u);
    EXPECT_TRUE(driver.app.changes.empty());
}

TEST_F(SeriesMode, BetweenGamesShowsTheNextGameAndPartialBars)
{
    data().numPlayers = 3;
    // Index 2 of four games, so the next game shown is Fight; players 1 to 3 hold 2, 1 and 0
    // points.
    auto series = makeAt({L"KelvaraSumo", L"KelvaraRace", L"KelvaraFight", L"KelvaraSwarm"}, 2, {2, 1, 0});
    driver.triggers(*series, 2, -1.0f, 1.0f);
    updates(*series, 31); // player 2 has a ring

    std::vector<DrawerCall> calls = drawn(*series);
    std::vector<DrawerCall> texts = only(calls, "drawTextDirect");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].names[0], L"next game:");
    EXPECT_EQ(texts[0].positions[0], TwoFloats(32.0f, 64.0f));
    // The number passed with the heading is 410.
    EXPECT_EQ(texts[0].numbers[0], 410.0f);
    std::vector<DrawerCall> images = only(calls, "drawImage");
    ASSERT_GE(images.size(), 5u);
    EXPECT_EQ(images[0].names[0], L"KelvaraFightTitleShot");
    EXPECT_EQ(images[0].positions[0], TwoFloats(32.0f, 96.0f));

    // The pieces start at x 538 and are spread over the space left of x 1280 - 128 in three gaps.
    const float s = (1280.0f - 538.0f - 128.0f) / 3.0f;
    EXPECT_EQ(images[1].names[0], L"Player1");
    EXPECT_EQ(images[1].positions[0], TwoFloats(538.0f, 624.0f));
    EXPECT_EQ(images[2].names[0], L"Player2");
    EXPECT_EQ(images[2].positions[0], TwoFloats(538.0f + s, 624.0f));
    const float size = series->getRings(1)[0]->size;
    EXPECT_EQ(images[3].names[0], L"Ring");
    // The ring is centred on the piece's centre (x + 32, 624 + 32): it is moved 280 * size up and
    // left and drawn at that size.
    EXPECT_EQ(images[3].positions[0], TwoFloats(538.0f + s + 32.0f - 280.0f * size, 656.0f - 280.0f * size));
    EXPECT_EQ(images[3].positions[1], TwoFloats(size, size));
    const float b = 1.0f - size;
    // The same alpha rule as on the instructions screen: 0.5 * b / (b + (1 - b) / 3), with b = 1 -
    // size.
    EXPECT_FLOAT_EQ(images[3].alphas[0], 0.5f * b / (b + (1.0f - b) / 3.0f));
    EXPECT_EQ(images[4].names[0], L"Player3");
    EXPECT_EQ(images.size(), 5u) << "no piece for player 4";

    // Two of four games: half the 400 high bar; one: a quarter; none: no bar.
    std::vector<DrawerCall> bars = only(calls, "fillRect");
    // The first fill is the background. Player 1's 2 of 4 gives a bar 200 high with its top at 720
    // - 112 - 200 = 408, player 2's 1 of 4 gives 100, and player 3 with 0 points has no bar.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[1].positions[0], TwoFloats(538.0f, 720.0f - 112.0f - 200.0f));
    EXPECT_EQ(bars[1].positions[1], TwoFloats(64.0f, 200.0f));
    EXPECT_EQ(bars[1].colours[0], (ColourRGB{{0.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(bars[2].positions[1], TwoFloats(64.0f, 100.0f));
    EXPECT_EQ(texts[1].names[0], L"2");
    // Each points number is drawn 8 above the top of its bar.
    EXPECT_EQ(texts[1].positions[0], TwoFloats(538.0f, 720.0f - 112.0f - 200.0f - 8.0f));
    EXPECT_EQ(texts[1].numbers[0], 64.0f);
    EXPECT_EQ(texts[1].ints[0], 1);
    EXPECT_EQ(texts[3].names[0], L"0");
    // With no bar, player 3's number sits 8 above the base at 608, that is at 600.
    EXPECT_EQ(texts[3].positions[0], TwoFloats(538.0f + s + s, 600.0f));
}

TEST_F(SeriesMode, BarsAreTheShareOfGamesWonAndNeverTallerThanTheScreenAllows)
{
    struct Case
    {
        int points;
        int games;
        float height;
    };
    // The height is points / games * maximum, capped at the maximum. For example, 1 of 3 gives
    // 133.3 and 9 of 4 gives 400. With 0 games the height is 0, so there is no division by zero.
    const Case cases[] = {{7, 7, 400.0f}, {2, 4, 200.0f}, {1, 3, 400.0f / 3.0f}, {0, 5, 0.0f}, {9, 4, 400.0f},
                          {3, 0, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MetaSeriesState::barHeight(c.points, c.games, 400.0f), c.height)
            << c.points << " of " << c.games;
}

TEST_F(SeriesMode, TheFinalPointsStandAloneFor120UpdatesThenOneWinNoteAndTheWinner)
{
    data().numPlayers = 4;
    // Index 7 of seven games means the series is over; player 2 has the most points, so slot 1 is
    // the only winner.
    auto series = makeAt(sevenGames, 7, {2, 7, 3, 0});
    EXPECT_EQ(series->getWinners(), (std::vector<int>{1}));
    EXPECT_EQ(series->getRepel(1), -1.0f) << "the winner pushes";

    std::vector<DrawerCall> calls = drawn(*series);
    std::vector<DrawerCall> images = only(calls, "drawImage");
    // While the finished timer runs, the screen shows only the final points.
    ASSERT_EQ(images.size(), 4u) << "the four pieces, no title shot, no rings";
    // With four players, the pieces start at x 128 and are spaced (1280 - 256) / 3 apart.
    const float s2 = (1280.0f - 256.0f) / 3.0f;
    EXPECT_EQ(images[0].positions[0], TwoFloats(128.0f, 624.0f));
    EXPECT_EQ(images[3].positions[0], TwoFloats(128.0f + 3.0f * s2, 624.0f));
    std::vector<DrawerCall> bars = only(calls, "fillRect");
    ASSERT_EQ(bars.size(), 4u);
    // bars[2] is player 2's bar: 7 points of 7 games gives the full 400.
    EXPECT_EQ(bars[2].positions[0], TwoFloats(128.0f + s2, 720.0f - 112.0f - 400.0f)) << "all points: full height";
    EXPECT_EQ(bars[2].positions[1], TwoFloats(64.0f, 400.0f));
    std::vector<std::wstring> numbers;
    for (const DrawerCall& t : only(calls, "drawTextDirect"))
        numbers.push_back(t.names[0]);
    // Every player's number is drawn, including the 0 of player 4, who has no bar.
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"2", L"7", L"3", L"0"}));

    // After 119 updates, the timer has not yet run out: no note has been played and no winner text
    // is drawn.
    updates(*series, 119);
    EXPECT_EQ(driver.music->count("playWinNote"), 0);
    EXPECT_FALSE(drawer.drewText(L"winner!"));
    drawn(*series);
    EXPECT_TRUE(drawer.drewText(L"7"));
    // The 120th update plays the win note, and later updates never play it again.
    driver.step(*series);
    EXPECT_EQ(driver.music->count("playWinNote"), 1);
    updates(*series, 200);
    EXPECT_EQ(driver.music->count("playWinNote"), 1) << "one note only";

    calls = drawn(*series);
    EXPECT_EQ(drawer.texts(), (std::vector<std::wstring>{L"winner!"}));
    std::vector<DrawerCall> texts = only(calls, "drawTextDirect");
    EXPECT_EQ(texts[0].names[1], L"WinnerFont");
    EXPECT_EQ(texts[0].positions[0], TwoFloats(0.0f, 488.0f));
    images = only(calls, "drawImage");
    ASSERT_GE(images.size(), 2u);
    EXPECT_EQ(images[0].names[0], L"Player2");
    // The winner's piece is drawn alone at (608, 288), so its centre is at (640, 320).
    EXPECT_EQ(images[0].positions[0], TwoFloats(608.0f, 288.0f));
    // Its widening rings centred on (cx, cy - 40).
    ASSERT_FALSE(series->getRings(1).empty());
    // One image for the piece and one for each of the winner's rings.
    EXPECT_EQ(images.size(), 1u + series->getRings(1).size());
    const float size = series->getRings(1)[0]->size;
    EXPECT_EQ(images[1].names[0], L"Ring");
    // Each ring is centred on (640, 320), the point (cx, cy - 40), by moving it 280 * size up and
    // left.
    EXPECT_EQ(images[1].positions[0], TwoFloats(640.0f - 280.0f * size, 320.0f - 280.0f * size));
    EXPECT_GT(series->getRings(1).back()->size, 0.05f);
    // Only the winner gets rings.
    for (int slot : {0, 2, 3})
        EXPECT_TRUE(series->getRings(slot).empty()) << slot;
}

TEST_F(SeriesMode, EveryoneWinsWhenNobodyScored)
{
    data().numPlayers = 3;
    auto series = makeAt({L"KelvaraBall", L"KelvaraSumo"}, 2);
    // When nobody scored, all three players tie at 0 and every one of them wins.
    EXPECT_EQ(series->getWinners(), (std::vector<int>{0, 1, 2}));
    updates(*series, 120);
    std::vector<DrawerCall> calls = drawn(*series);
    EXPECT_EQ(drawer.texts(), (std::vector<std::wstring>{L"disappointing draw!"}));
    std::vector<DrawerCall> images = only(calls, "drawImage");
    std::vector<TwoFloats> pieces;
    for (const DrawerCall& c : images)
        if (c.names[0] != L"Ring")
            pieces.push_back(c.positions[0]);
    // The three winning pieces are 192 apart and centred on x 640: 416, 608 and 800.
    EXPECT_EQ(pieces, (std::vector<TwoFloats>{TwoFloats(416.0f, 288.0f), TwoFloats(608.0f, 288.0f),
                                              TwoFloats(800.0f, 288.0f)}));
}

TEST_F(SeriesMode, TheWinnersAreSoughtOnlyAmongTwoToFourPlayers)
{
    struct Case
    {
        int numPlayers;
        std::vector<int> points;
        std::vector<int> winners;
    };
    // The player count is taken within 2 to 4: 9 counts as four, and both -3 and 1 count as two.
    // Equal top scores all win, and the points of slots outside the count are ignored.
    const Case cases[] = {
        {9, {0, 0, 0, 0}, {0, 1, 2, 3}},
        {-3, {0, 0, 1, 0}, {0, 1}}, // taken as two players: player 3 does not play
        {1, {0, 1, 0, 0}, {1}},
        {2, {3, 3, 5, 0}, {0, 1}},
        {4, {1, 3, 3, 2}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        data().numPlayers = c.numPlayers;
        // Index 1 of one game means the series is already over.
        auto series = makeAt({L"KelvaraRace"}, 1, c.points);
        EXPECT_EQ(series->getWinners(), c.winners) << c.numPlayers << " players";
        // The state runs and draws for each of these player counts.
        updates(*series, 130);
        drawn(*series);
    }
}

TEST_F(SeriesMode, EscapeAlwaysLeadsToTheTitleAndAnyActionEndsAFinishedSeries)
{
    auto menu = make();
    // Escape from the menu goes to the title.
    driver.press(*menu, L"Escape");
    EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");

    driver.app.changes.clear();
    // Index 1 of two games means waiting between games.
    auto between = makeAt({L"KelvaraRace", L"KelvaraBall"}, 1);
    for (const wchar_t* action : {L"Action", L"Reset", L"", L"P1Up"})
        driver.press(*between, action);
    EXPECT_TRUE(driver.app.changes.empty()) << "between games only triggers and Escape do anything";
    driver.press(*between, L"Escape");
    EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");

    for (const wchar_t* action : {L"P2Attract", L"Action", L"Escape", L""})
    {
        driver.app.changes.clear();
        // Index 2 of two games means the series is over, with the finished timer still running.
        auto finished = makeAt({L"KelvaraRace", L"KelvaraBall"}, 2);
        finished->analogueInput(L"P1Attract", 1.0f, 0, 4);
        EXPECT_EQ(finished->getAttract(0), 0.0f) << "no analogue input once the series is over";
        // Any action, even one with an empty name, ends a finished series and leads to the title.
        driver.press(*finished, action);
        EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");
    }
}
