/*
 * Checks the start values of the shared game data and how PlayerControls turns named control
 * presses and releases into axis and trigger values. The global data cases cover the fresh state,
 * that setting a series restarts its index, and that solar records append until they are cleared.
 * The control cases drive press and release with exact, case-sensitive names and compare each
 * returned value, which pins down held opposite directions, triggers, releases without a press and
 * unknown names.
 */
#include <gtest/gtest.h>

#include "src/KelvaraGlobalData.h"
#include "src/PlayerControls.h"

TEST(KelvaraGlobalDataTest, FreshStartHoldsTheInitialValues)
{
    KelvaraGlobalData data;
    EXPECT_EQ(data.numPlayers, 4);
    for (int s : data.playerScores)
        EXPECT_EQ(s, 0);
    EXPECT_EQ(data.nextGame, L"");
    EXPECT_EQ(data.returnState, L"TitleScreen");
    EXPECT_EQ(data.sunBarriers, 3);
    EXPECT_FLOAT_EQ(data.ballGameDuration, 179.99f);
    EXPECT_TRUE(data.seriesGames.empty());
    EXPECT_EQ(data.seriesIndex, 0);
    EXPECT_TRUE(data.solarRecords.empty());
    EXPECT_EQ(data.solarReturnPosition, TwoFloats(0.0f, 0.0f));
}

TEST(KelvaraGlobalDataTest, SeriesGamesRestartAtTheFirstAndSolarRecordsAppend)
{
    KelvaraGlobalData data;
    // A non-zero index set first shows that setSeriesGames puts it back to 0 rather than leaving
    // it as it was.
    data.seriesIndex = 3;
    data.setSeriesGames({L"KelvaraFight", L"KelvaraSumo"});
    EXPECT_EQ(data.seriesGames, (std::vector<std::wstring>{L"KelvaraFight", L"KelvaraSumo"}));
    EXPECT_EQ(data.seriesIndex, 0);

    data.addSolarRecord(TwoFloats(1.0f, 2.0f), 110.0f, L"Planet03", L"KelvaraRaceState", 0.01f);
    data.addSolarRecord(TwoFloats(3.0f, 4.0f), 90.0f, L"Planet04", L"KelvaraBallState", -0.02f);
    // ASSERT rather than EXPECT, because the lines after it index element 1 and would read past
    // the end if fewer records had been stored.
    ASSERT_EQ(data.solarRecords.size(), 2u);
    EXPECT_EQ(data.solarRecords[1].position, TwoFloats(3.0f, 4.0f));
    EXPECT_EQ(data.solarRecords[1].imageName, L"Planet04");
    EXPECT_EQ(data.solarRecords[1].gameState, L"KelvaraBallState");
    EXPECT_FLOAT_EQ(data.solarRecords[1].angularSpeed, -0.02f);
    data.clearSolarRecords();
    EXPECT_TRUE(data.solarRecords.empty());
}

TEST(PlayerControlsTest, OppositeDirectionsCancelAndReleaseLeavesTheOther)
{
    struct Step { bool press; const wchar_t* control; float expected; };
    const Step vertical[] = {
        {true, L"Up", -1.0f}, {true, L"Down", 0.0f}, {false, L"Up", 1.0f}, {false, L"Down", 0.0f},
        {true, L"Down", 1.0f}, {true, L"Up", 0.0f}, {false, L"Down", -1.0f}, {false, L"Up", 0.0f},
    };
    const Step horizontal[] = {
        {true, L"Left", -1.0f}, {true, L"Right", 0.0f}, {false, L"Left", 1.0f}, {false, L"Right", 0.0f},
        {true, L"Right", 1.0f}, {true, L"Left", 0.0f}, {false, L"Right", -1.0f}, {false, L"Left", 0.0f},
    };
    // Each table is eight steps long, matching the fixed count below; a fresh PlayerControls per
    // table keeps keys held in the vertical run out of the horizontal one.
    for (const auto* table : {vertical, horizontal}) {
        PlayerControls c;
        for (int i = 0; i < 8; ++i) {
            const Step& s = table[i];
            // The return value is the resulting axis: Up held gives -1, adding Down cancels to 0,
            // then releasing Up leaves Down's +1.
            float v = s.press ? c.press(s.control) : c.release(s.control);
            EXPECT_EQ(v, s.expected) << "step " << i;
        }
    }
}

TEST(PlayerControlsTest, TriggersGivePulledAndRestValues)
{
    PlayerControls c;
    EXPECT_EQ(c.press(L"Attract"), 1.0f);
    EXPECT_TRUE(c.attract);
    EXPECT_EQ(c.release(L"Attract"), -1.0f);
    EXPECT_FALSE(c.attract);
    EXPECT_EQ(c.press(L"Repel"), 1.0f);
    EXPECT_TRUE(c.repel);
    EXPECT_EQ(c.release(L"Repel"), -1.0f);
    EXPECT_FALSE(c.repel);
    // A key held across a state change: the new state's release gives the rest value.
    PlayerControls fresh;
    EXPECT_EQ(fresh.release(L"Up"), 0.0f);
    EXPECT_EQ(fresh.release(L"Repel"), -1.0f);
}

TEST(PlayerControlsTest, OtherControlsChangeNothing)
{
    // Near misses by case, a trailing space or extra letters, plus the empty name, must all return
    // 0 on both press and release and set no flag.
    for (const wchar_t* control : {L"up", L"ATTRACT", L"", L"Action", L"Up ", L"Upx"}) {
        PlayerControls c;
        EXPECT_EQ(c.press(control), 0.0f) << control;
        EXPECT_EQ(c.release(control), 0.0f) << control;
        EXPECT_FALSE(c.up || c.down || c.left || c.right || c.attract || c.repel) << control;
    }
}
