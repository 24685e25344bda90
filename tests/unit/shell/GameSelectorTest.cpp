/*
 * Tests for GameSelector, the picker of nine entries that either opens the series mode or sends a
 * game through the instructions screen. Each test builds a fresh selector on the KelvaraGlobalData
 * made in SetUp. It then moves the selection with actionPressed or analogueInput and runs update
 * to let the twenty-update cool-down expire. Finally it checks the selection, the state changes
 * recorded by FakeApplication, the fields the launch leaves in the shared data, or the images
 * recorded by RecordingDrawer. Input is dropped while the cool-down runs, so every second move in
 * a test has to come after the updates that step supplies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/shell/GameSelector.h"
#include "src/KelvaraGlobalData.h"
#include "support/FakeApplication.h"
#include "support/RecordingDrawer.h"

namespace
{
class Selector : public ::testing::Test
{
protected:
    // A fresh data object per test; handing the same pointer to the fake application lets the test
    // read whatever the selector writes into it.
    void SetUp() override
    {
        data = std::make_shared<KelvaraGlobalData>();
        app.globalData = data;
    }

    std::unique_ptr<GameSelector> make()
    {
        // A new selector starts on entry 0 with no cool-down running, which every test below
        // relies on.
        return std::unique_ptr<GameSelector>(new GameSelector(&app, nullptr));
    }

    // One press of a direction, then the cool-down run out.
    static void step(GameSelector& s, const wchar_t* action)
    {
        // The key name is not what the selector looks at. Twenty updates are exactly enough to end
        // the cool-down: the first test shows that nineteen leave the next move blocked.
        s.actionPressed(action, L"Key", 0);
        for (int i = 0; i < 20; ++i)
            s.update();
    }

    FakeApplication app;
    std::shared_ptr<KelvaraGlobalData> data;
};
}

TEST_F(Selector, StopsAtBothEndsAndCoolsDownForTwentyUpdates)
{
    auto selector = make();
    // A left move on entry 0 cannot go further, yet it still sets the cool-down to 1.0, so a
    // blocked move costs the same wait as a real one.
    selector->analogueInput(L"P1Left", -1.0f, 0, 0);
    EXPECT_EQ(selector->getSelection(), 0) << "no entry left of the series";
    EXPECT_EQ(selector->getCooldown(), 1.0f) << "but the cool-down starts";

    // Nineteen updates leave the cool-down running, so the right move is dropped; one more update
    // frees it. A second player's prefix moves the same selection.
    for (int i = 0; i < 19; ++i)
        selector->update();
    selector->analogueInput(L"P2Right", 1.0f, 0, 0);
    EXPECT_EQ(selector->getSelection(), 0);
    selector->update();
    selector->analogueInput(L"P2Right", 1.0f, 0, 0);
    EXPECT_EQ(selector->getSelection(), 1);

    // Twelve steps from entry 1 would pass the end, so the selection stops at 8, the last entry.
    for (int i = 0; i < 12; ++i)
        step(*selector, L"P1Right");
    EXPECT_EQ(selector->getSelection(), 8);
    // Up, Down, the triggers and weak values do nothing, not even cool down.
    for (const wchar_t* action : {L"P1Up", L"P1Down", L"P1Attract", L"P1Repel"})
        selector->analogueInput(action, 1.0f, 0, 0);
    // A value of -0.5 is too weak to count. A cool-down of zero or less proves that none of these
    // inputs started one.
    selector->analogueInput(L"P1Left", -0.5f, 0, 0);
    EXPECT_LE(selector->getCooldown(), 0.0f);
    EXPECT_EQ(selector->getSelection(), 8);
    // Moving through the entries never asks the application for a state change.
    EXPECT_TRUE(app.changes.empty());
}

TEST_F(Selector, ThreePlayersStepOverTheFightGameBothWays)
{
    // A fresh selector for each player count, so every run starts at entry 0.
    for (int players : {2, 3, 4})
    {
        data->numPlayers = players;
        auto selector = make();
        std::vector<int> seen;
        for (int i = 0; i < 8; ++i)
        {
            step(*selector, L"P1Right");
            seen.push_back(selector->getSelection());
        }
        for (int i = 0; i < 8; ++i)
        {
            step(*selector, L"P3Left");
            seen.push_back(selector->getSelection());
        }
        // With three players, entry 2 is skipped in both directions: Right from 1 lands on 3 and
        // Left from 3 lands on 1. The eighth Right press holds at 8, and Left ends held at 0. With
        // two or four players, every entry is visited.
        const std::vector<int> expected =
            players == 3 ? std::vector<int>{1, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 1, 0, 0}
                         : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        EXPECT_EQ(seen, expected) << players << " players";
    }
}

TEST_F(Selector, LaunchingPreparesTheSharedDataForEachEntry)
{
    struct Case
    {
        // The entry to launch, the first change it asks for, the nextGame it leaves, and whether
        // it clears the points.
        int entry;
        const wchar_t* change;
        const wchar_t* nextGame;
        bool clearsPoints;
    };
    // Entry 0 goes straight to the series state. Every other entry goes through Instructions with
    // its own state set as nextGame, and only entries 0 and 1 reset the points.
    const Case cases[] = {
        {0, L"MetaSeriesState", L"MetaSeriesState", true},     {1, L"Instructions", L"MetaSolarState", true},
        {2, L"Instructions", L"KelvaraFightState", false},    {3, L"Instructions", L"KelvaraBallState", false},
        {4, L"Instructions", L"KelvaraRaceState", false},     {5, L"Instructions", L"KelvaraSumoState", false},
        {6, L"Instructions", L"KelvaraCollectState", false},  {7, L"Instructions", L"KelvaraScrambleState", false},
        {8, L"Instructions", L"KelvaraSwarmState", false},
    };
    for (const Case& c : cases)
    {
        // What a series and a campaign left behind.
        *data = KelvaraGlobalData();
        data->numPlayers = 2;
        data->playerScores[0] = 5;
        data->playerScores[3] = 2;
        data->returnState = L"MetaSolarState";
        data->ballGameDuration = 119.99f;
        data->sunBarriers = 1;
        data->addSolarRecord(TwoFloats(1.0f, 2.0f), 3.0f, L"Planet01", L"KelvaraSumoState", 0.1f);
        data->setSeriesGames({L"KelvaraFight"});
        data->seriesIndex = 1;
        app.changes.clear();

        auto selector = make();
        for (int i = 0; i < c.entry; ++i)
            step(*selector, L"P2Right");
        // The action name alternates between "Action" and empty while the key stays "Return", so
        // the Return key alone launches as well.
        selector->actionPressed(c.entry % 2 ? L"Action" : L"", L"Return", 0);

        ASSERT_EQ(app.changes.size(), 1u) << c.entry;
        EXPECT_EQ(app.changes[0].first, c.change) << c.entry;
        EXPECT_EQ(data->nextGame, c.nextGame) << c.entry;
        EXPECT_EQ(data->playerScores[0], c.clearsPoints ? 0 : 5) << c.entry;
        EXPECT_EQ(data->playerScores[3], c.clearsPoints ? 0 : 2) << c.entry;
        // The series sets its own return state; the campaign and the games go
        // back to the title.
        EXPECT_EQ(data->returnState, c.entry == 0 ? L"MetaSolarState" : L"TitleScreen") << c.entry;
        // Only entry 3 lengthens the ball game, to 179.99; every other entry leaves the stale
        // 119.99.
        EXPECT_EQ(data->ballGameDuration, c.entry == 3 ? 179.99f : 119.99f) << c.entry;
        // Only entry 1 starts the campaign afresh: it empties the solar records and sets
        // sunBarriers back to 3.
        EXPECT_EQ(data->solarRecords.size(), c.entry == 1 ? 0u : 1u) << c.entry;
        EXPECT_EQ(data->sunBarriers, c.entry == 1 ? 3 : 1) << c.entry;
        // Only entry 0 empties the series list and resets its index to 0, so the series state it
        // opens starts on its menu.
        EXPECT_EQ(data->seriesGames.size(), c.entry == 0 ? 0u : 1u) << c.entry;
        EXPECT_EQ(data->seriesIndex, c.entry == 0 ? 0 : 1) << c.entry;
    }
}

TEST_F(Selector, EscapeGoesBackToTheTitle)
{
    auto selector = make();
    step(*selector, L"P1Right");
    // Escape leads to the title whatever the selection, and the launch fields stay untouched, so
    // nextGame keeps its default.
    selector->actionPressed(L"Escape", L"Escape", 0);
    ASSERT_EQ(app.changes.size(), 1u);
    EXPECT_EQ(app.changes[0].first, L"TitleScreen");
    EXPECT_EQ(data->nextGame, L"");
}

TEST_F(Selector, DrawsTheTitleShotCentredBetweenItsArrows)
{
    auto selector = make();
    RecordingDrawer drawer;
    // The no-op deleter lets draw take a shared pointer to a drawer on the stack without deleting
    // it.
    std::shared_ptr<Drawer> d(&drawer, [](Drawer*) {});
    for (int entry = 0; entry < GameSelector::entryCount; ++entry)
    {
        drawer.clearCalls();
        selector->draw(d, 0.0f);
        ASSERT_EQ(drawer.calls[0].slot, "fillRect");
        std::vector<DrawerCall> images = drawer.callsTo("drawImage");
        // Entry 0 has no left arrow and entry 8 no right arrow, so they draw two images; every
        // other entry draws three.
        ASSERT_EQ(images.size(), entry == 0 || entry == 8 ? 2u : 3u) << entry;
        EXPECT_EQ(images[0].names[0], GameSelector::entryTitleShot(entry));
        // The shot is centred vertically on y 360. For entry 3, with a height of 582, its top is
        // 360 - 291 = 69.
        EXPECT_EQ(images[0].positions[0],
                  TwoFloats(435.0f, 360.0f - GameSelector::entryTitleShotHeight(entry) / 2.0f));
        size_t next = 1;
        if (entry > 0)
        {
            EXPECT_EQ(images[next].names[0], L"GameSelectorArrow");
            EXPECT_EQ(images[next].positions[0], TwoFloats(128.0f, 269.5f));
            // The second position holds the scale; an x scale of -1 mirrors the right-pointing
            // arrow to point left.
            EXPECT_EQ(images[next].positions[1], TwoFloats(-1.0f, 1.0f)) << "mirrored";
            ++next;
        }
        if (entry < 8)
        {
            EXPECT_EQ(images[next].names[0], L"GameSelectorArrow");
            EXPECT_EQ(images[next].positions[0], TwoFloats(1152.0f, 269.5f));
            EXPECT_EQ(images[next].positions[1], TwoFloats(1.0f, 1.0f));
        }
        // The selector draws no text at all, only the background and images.
        EXPECT_EQ(drawer.count("drawText") + drawer.count("drawTextDirect"), 0);
        // Move to the next entry for the next pass; on entry 8 this step does nothing.
        step(*selector, L"P1Right");
    }
    EXPECT_EQ(GameSelector::entryTitleShot(3), L"KelvaraBallTitleShot");
    EXPECT_EQ(GameSelector::entryTitleShotHeight(3), 582.0f);
}
