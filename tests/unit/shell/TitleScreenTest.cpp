/*
 * Checks the title screen's three-line menu through its public calls only: input arrives through
 * analogueInput, actionPressed and actionReleased, time passes through update, and results are
 * read back from the menu text, selection, player count, recorded draw calls, the fake
 * application's scene changes and quit count, and the recorded music calls. Each test builds a new
 * screen from the fixture. That screen shares one KelvaraGlobalData with the fake application, so
 * a count stored on confirming is what the next screen starts with. Twenty updates is the spacing
 * the tests use between moves so that the cool-down has run out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/KelvaraGlobalData.h"
#include "src/shell/TitleScreen.h"
#include "support/FakeApplication.h"
#include "support/RecordingDrawer.h"
#include "support/RecordingGameMusic.h"

namespace
{
class TitleMenu : public ::testing::Test
{
protected:
    // SetUp runs before every test, so each test starts with new global data and an empty music
    // recording.
    void SetUp() override
    {
        data = std::make_shared<KelvaraGlobalData>();
        app.globalData = data;
        music = std::make_shared<RecordingGameMusic>();
    }

    // The screen keeps the address of the fixture's app, which outlives every screen made here;
    // the recording music is handed over through its Sounder base.
    std::unique_ptr<TitleScreen> make()
    {
        std::shared_ptr<Sounder> sounder = music;
        return std::unique_ptr<TitleScreen>(new TitleScreen(&app, sounder));
    }

    static void updates(TitleScreen& s, int n)
    {
        for (int i = 0; i < n; ++i)
            s.update();
    }

    FakeApplication app;
    std::shared_ptr<KelvaraGlobalData> data;
    std::shared_ptr<RecordingGameMusic> music;
};
}

TEST_F(TitleMenu, FirstStartShowsFourPlayersAndTheBarOnPlayGame)
{
    auto title = make();
    EXPECT_EQ(title->getMenuText(), L"play game\nnum players: 4\nexit");
    EXPECT_EQ(title->getSelection(), 0);

    RecordingDrawer drawer;
    // The drawer lives on the stack, so the empty deleter keeps the shared_ptr that draw needs
    // from deleting it.
    std::shared_ptr<Drawer> d(&drawer, [](Drawer*) {});
    title->draw(d, 0.5f);
    ASSERT_EQ(drawer.count("fillRect"), 1);
    EXPECT_EQ(drawer.calls[0].slot, "fillRect");
    // The rectangle's second position is the full 1280 by 720 screen, filled white before anything
    // else.
    EXPECT_EQ(drawer.calls[0].positions[1], TwoFloats(1280.0f, 720.0f));
    EXPECT_EQ(drawer.calls[0].colours[0], (ColourRGB{{1.0f, 1.0f, 1.0f}}));
    ASSERT_EQ(drawer.calls.size(), 4u);
    EXPECT_EQ(drawer.calls[1].names[0], L"KelvaraSeriesTitle");
    EXPECT_EQ(drawer.calls[1].positions[0], TwoFloats(436.0f, 32.0f));
    const DrawerCall& text = drawer.calls[2];
    EXPECT_EQ(text.slot, "drawText");
    EXPECT_EQ(text.names, (std::vector<std::wstring>{L"play game\nnum players: 4\nexit", L"TitleFont"}));
    EXPECT_EQ(text.positions[0], TwoFloats(0.0f, 488.0f));
    // The text box is the full screen width of 1280, starting at x 0.
    EXPECT_EQ(text.numbers, (std::vector<float>{1280.0f, 1.0f}));
    EXPECT_EQ(text.ints[0], 1);
    EXPECT_EQ(text.colours[0], (ColourRGB{{0.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(text.layout, &title->getMenuLayout());
    EXPECT_EQ(title->getMenuLayout().lineSpacing, -10.0f);
    // The bar is drawn over the text, on the highlighted line.
    EXPECT_EQ(drawer.calls[3].names[0], L"TitleSelector");
    EXPECT_EQ(drawer.calls[3].positions[0], TwoFloats(347.0f, 428.0f));

    title->analogueInput(L"P1Down", 1.0f, 0, 1);
    drawer.clearCalls();
    title->draw(d, 0.0f);
    EXPECT_EQ(drawer.calls[3].positions[0], TwoFloats(347.0f, 524.0f));
}

TEST_F(TitleMenu, UpAndDownWrapAndWaitTwentyUpdatesBetweenMoves)
{
    auto title = make();
    title->analogueInput(L"P2Up", -1.0f, 0, 1);
    EXPECT_EQ(title->getSelection(), 2) << "Up on play game wraps to exit";

    // Held beyond 0.5: blocked while the cool-down runs, again after 20 updates.
    updates(*title, 19);
    title->analogueInput(L"P2Up", -0.9f, 0, 1);
    EXPECT_EQ(title->getSelection(), 2);
    title->update();
    title->analogueInput(L"P2Up", -0.9f, 0, 1);
    EXPECT_EQ(title->getSelection(), 1);

    // Down on exit wraps to play game; only values strictly beyond 0.5 move.
    updates(*title, 20);
    // Exactly 0.5 is not enough to move; 0.51 is.
    title->analogueInput(L"P3Down", 0.5f, 0, 1);
    EXPECT_EQ(title->getSelection(), 1);
    title->analogueInput(L"P3Down", 0.51f, 0, 1);
    EXPECT_EQ(title->getSelection(), 2);
    updates(*title, 20);
    title->actionPressed(L"P4Down", L"Joy3Button1", 0); // a button moves it like a stick pushed fully
    EXPECT_EQ(title->getSelection(), 0);
    updates(*title, 20);
    title->actionReleased(L"P4Down", L"Joy3Button1", 0);
    // Actions that are not Up or Down leave the selection alone, and nothing here changes scene.
    title->analogueInput(L"P1Attract", 1.0f, 0, 4);
    title->analogueInput(L"P1Repel", 1.0f, 0, 5);
    EXPECT_EQ(title->getSelection(), 0);
    EXPECT_TRUE(app.changes.empty());
}

TEST_F(TitleMenu, TheCountCyclesWithinTwoToFourOnItsLineOnly)
{
    auto title = make();
    title->analogueInput(L"P1Right", 1.0f, 0, 0);
    EXPECT_EQ(title->getPlayerCount(), 4) << "Right on play game changes nothing";
    // No cool-down starts when Left or Right is ignored.
    EXPECT_EQ(title->getLeftRightCooldown(), 0.0f);

    title->analogueInput(L"P1Down", 1.0f, 0, 1);
    ASSERT_EQ(title->getSelection(), 1);
    RecordingDrawer drawer;
    std::shared_ptr<Drawer> d(&drawer, [](Drawer*) {});
    const unsigned long long before = title->getMenuLayout().getRevision();

    const struct
    {
        const wchar_t* action;
        int count;
    } steps[] = {{L"P1Right", 2}, {L"P2Right", 3}, {L"P1Left", 2}, {L"P3Left", 4}, {L"P3Left", 3}};
    for (const auto& step : steps)
    {
        title->analogueInput(step.action, 1.0f, 0, 0);
        EXPECT_EQ(title->getPlayerCount(), step.count) << step.action;
        EXPECT_EQ(title->getMenuText(), L"play game\nnum players: " + std::to_wstring(step.count) + L"\nexit");
        title->analogueInput(step.action, 1.0f, 0, 0);
        EXPECT_EQ(title->getPlayerCount(), step.count) << "cooling down";
        updates(*title, 20);
    }
    EXPECT_NE(title->getMenuLayout().getRevision(), before) << "the layout was cleared for the new text";
    title->draw(d, 0.0f);
    EXPECT_TRUE(drawer.drewText(L"play game\nnum players: 3\nexit"));
}

TEST_F(TitleMenu, ConfirmingEachLine)
{
    struct Case
    {
        int downs;
        const wchar_t* action;
        bool selector;
        int quits;
    };
    // Only confirming on play game opens GameSelector and plays one newScale. Reset on the count
    // line does nothing. Action on exit quits, and Escape quits from any line.
    const Case cases[] = {
        {0, L"Action", true, 0}, {0, L"TakeScreenshot", true, 0}, {0, L"", true, 0},
        {1, L"Reset", false, 0}, {2, L"Action", false, 1},        {1, L"Escape", false, 1},
        {0, L"Escape", false, 1},
    };
    for (const Case& c : cases)
    {
        // One fixture serves every case, so the shared app, music and stored count are reset by
        // hand each time.
        app.changes.clear();
        app.quitCount = 0;
        music->clear();
        // A case that confirmed play game stored 3, so the count is put back to 4 for the next
        // case.
        data->numPlayers = 4;
        auto title = make();
        for (int i = 0; i < c.downs; ++i)
        {
            title->actionPressed(L"P1Down", L"Key", 0);
            updates(*title, 20);
        }
        // Three players chosen on the count line.
        if (c.downs == 0)
        {
            title->actionPressed(L"P1Down", L"Key", 0);
            updates(*title, 20);
            title->actionPressed(L"P1Left", L"Key", 0);
            updates(*title, 20);
            title->actionPressed(L"P1Up", L"Key", 0);
            updates(*title, 20);
        }
        title->actionPressed(c.action, L"Key", 0);
        EXPECT_EQ(app.lastChange(), c.selector ? L"GameSelector" : L"") << c.downs << " " << c.action;
        EXPECT_EQ(app.quitCount, c.quits) << c.downs << " " << c.action;
        EXPECT_EQ(music->count("newScale"), c.selector ? 1 : 0);
        // The chosen count reaches the shared data only when play game is confirmed.
        EXPECT_EQ(data->numPlayers, c.selector ? 3 : 4);
    }
    // The next title screen shows the stored count.
    EXPECT_EQ(make()->getMenuText(), L"play game\nnum players: 4\nexit");
    data->numPlayers = 3;
    EXPECT_EQ(make()->getPlayerCount(), 3);
}
