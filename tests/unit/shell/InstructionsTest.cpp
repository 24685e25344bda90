/*
 * Tests for the Instructions screen shown before a game is launched. They cover its input delay,
 * how key presses and trigger values become per-slot attract and repel forces, the start check,
 * Escape to the return state, the rings shown while a force is held, and what it draws. The
 * fixture sets up two players, the ball game as nextGame and the title as returnState. Most tests
 * use makeListening, which runs the screen past its delay first. The start check runs only in
 * update, so each test sends input and then calls update before looking for the change recorded by
 * FakeApplication.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/shell/Instructions.h"
#include "src/KelvaraGlobalData.h"
#include "src/games/common/PlayerRing.h"
#include "support/FakeApplication.h"
#include "support/RecordingDrawer.h"

namespace
{
class InstructionsScreen : public ::testing::Test
{
protected:
    // The defaults that most tests keep: two players, so two ready slots start the game named in
    // nextGame.
    void SetUp() override
    {
        data = std::make_shared<KelvaraGlobalData>();
        data->numPlayers = 2;
        data->nextGame = L"KelvaraBallState";
        data->returnState = L"TitleScreen";
        app.globalData = data;
    }

    std::unique_ptr<Instructions> make()
    {
        // Built on the fake application with a null second argument, like the other shell screens
        // in these tests.
        return std::unique_ptr<Instructions>(new Instructions(&app, nullptr));
    }

    // A screen past its input delay.
    std::unique_ptr<Instructions> makeListening()
    {
        // After exactly inputDelayUpdates updates, getInputDelay reads 0 and input is taken.
        auto s = make();
        for (int i = 0; i < Instructions::inputDelayUpdates; ++i)
            s->update();
        return s;
    }

    FakeApplication app;
    std::shared_ptr<KelvaraGlobalData> data;
};
}

TEST_F(InstructionsScreen, TakesNoAnalogueInputDuringTheFirstThirtyUpdates)
{
    auto screen = make();
    // Twenty-nine updates leave one step of the delay to go.
    for (int i = 0; i < 29; ++i)
        screen->update();
    // A key pressed now is not taken, and its flag makes the next press of
    // the same key no press at all until released.
    screen->actionPressed(L"P1Attract", L"A", 0);
    screen->analogueInput(L"P2Repel", 1.0f, 1, 5);
    EXPECT_EQ(screen->getAttract(0), 0.0f);
    EXPECT_EQ(screen->getRepel(1), 0.0f);
    screen->update();
    // The thirtieth update ends the delay.
    EXPECT_EQ(screen->getInputDelay(), 0);

    screen->analogueInput(L"P2Repel", 1.0f, 1, 5);
    // A trigger range of -1 at rest up to 1 becomes a repel force of 0 down to -1. A fully held
    // trigger gives -1, and a half-held value of 0 gives -0.5.
    EXPECT_EQ(screen->getRepel(1), -1.0f);
    screen->analogueInput(L"P2Repel", 0.0f, 1, 5);
    EXPECT_EQ(screen->getRepel(1), -0.5f);
    // The release only clears the flag left by the press that was ignored during the delay; it
    // sets no force.
    screen->actionReleased(L"P1Attract", L"A", 0);
    EXPECT_EQ(screen->getAttract(0), 0.0f);
    // Once that flag is cleared, the same key press counts and gives a full attract of 1.0.
    screen->actionPressed(L"P1Attract", L"A", 0);
    EXPECT_EQ(screen->getAttract(0), 1.0f);
    // Sticks and other digits touch nothing.
    screen->analogueInput(L"P1Up", 1.0f, 0, 1);
    screen->analogueInput(L"P5Attract", 1.0f, 0, 4);
    screen->analogueInput(L"P0Attract", 1.0f, 0, 4);
    screen->actionPressed(L"P9Repel", L"K", 0);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(screen->getAttract(slot), slot == 0 ? 1.0f : 0.0f) << slot;
}

TEST_F(InstructionsScreen, StartsWhenAsManySlotsAreReadyAsThereArePlayers)
{
    struct Case
    {
        int players;
        // A slot's attract and repel forces cancel, so holding both triggers gives a force of 0.
        // Half of (value + 1) is the size of the force, so -0.5 gives 0.25 and -0.49 gives 0.255.
        float attract[4]; // trigger values, -1 at rest
        float repel[4];
        bool starts;
    };
    // The game starts only when the number of slots whose force is beyond 0.25 equals numPlayers
    // exactly. Slots outside the player count still count, and one slot too many blocks the start.
    const Case cases[] = {
        {2, {1, -1, -1, -1}, {-1, -1, -1, -1}, false},   // one alone is not enough
        {2, {1, -1, -1, -1}, {-1, 1, -1, -1}, true},     // one pulls, one pushes
        {2, {1, -1, 1, -1}, {-1, -1, -1, -1}, true},     // slot 3 counts without taking part
        {2, {1, 1, 1, -1}, {-1, -1, -1, -1}, false},     // three is not two
        {2, {1, 1, -1, -1}, {1, -1, -1, -1}, false},     // both triggers of one: force 0
        {2, {-0.5f, -0.5f, -1, -1}, {-1, -1, -1, -1}, false}, // a quarter is not beyond a quarter
        {2, {-0.49f, -0.49f, -1, -1}, {-1, -1, -1, -1}, true},
        {4, {1, 1, 1, 1}, {-1, -1, -1, -1}, true},
        {4, {1, 1, 1, -1}, {-1, -1, -1, -1}, false},
        {3, {1, 1, -1, 1}, {-1, -1, -1, -1}, true},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        data->numPlayers = c.players;
        app.changes.clear();
        // A fresh, listening screen for each case, with earlier changes cleared so that lastChange
        // reflects only this case.
        auto screen = makeListening();
        const std::wstring digits = L"1234";
        for (int slot = 0; slot < 4; ++slot)
        {
            // All four slots get a value each time, including the rest value of -1 for the idle
            // ones.
            screen->analogueInput(std::wstring(L"P") + digits[slot] + L"Attract", c.attract[slot], slot, 4);
            screen->analogueInput(std::wstring(L"P") + digits[slot] + L"Repel", c.repel[slot], slot, 5);
        }
        EXPECT_TRUE(app.changes.empty()) << "the check is made by the update";
        screen->update();
        // When no change was asked for, lastChange gives the empty string.
        EXPECT_EQ(app.lastChange(), c.starts ? L"KelvaraBallState" : L"") << "case " << i;
    }
}

TEST_F(InstructionsScreen, AnUnknownNextGameIsAskedForOnce)
{
    // A state that the fake application does not switch to, so the screen keeps updating after
    // asking.
    data->nextGame = L"KelvaraSwarmState";
    auto screen = makeListening();
    // Two key presses make two slots ready, which is enough for two players.
    screen->actionPressed(L"P1Attract", L"A", 0);
    screen->actionPressed(L"P2Attract", L"B", 0);
    for (int i = 0; i < 5; ++i)
        screen->update(); // the application changed nothing: not registered
    ASSERT_EQ(app.changes.size(), 1u);
    EXPECT_EQ(app.changes[0].first, L"KelvaraSwarmState");

    // "Escape" still leads away.
    screen->actionPressed(L"Escape", L"Escape", 0);
    // Escape follows the returnState set in SetUp.
    EXPECT_EQ(app.lastChange(), L"TitleScreen");
}

TEST_F(InstructionsScreen, EscapeFollowsTheReturnStateAndOtherActionsDoNothing)
{
    // Made without running the delay: even so, Escape works, and the other actions are ignored
    // with or without it.
    auto screen = make();
    for (const wchar_t* action : {L"Action", L"Reset", L"TakeScreenshot", L""})
        screen->actionPressed(action, L"Space", 0);
    EXPECT_TRUE(app.changes.empty());
    // The return state is read when Escape is pressed, not when the screen is made.
    data->returnState = L"MetaSeriesState";
    screen->actionPressed(L"Escape", L"Escape", 0);
    EXPECT_EQ(app.lastChange(), L"MetaSeriesState");
}

TEST_F(InstructionsScreen, RingsAppearTogetherEveryThirtyFirstUpdateWhileHeld)
{
    // Four players with only two forces held never meets the start rule, so the rings can be
    // watched over many updates.
    data->numPlayers = 4; // no start while only two hold
    auto screen = make();
    for (int i = 0; i < 30; ++i)
        screen->update();
    screen->analogueInput(L"P1Attract", 1.0f, 0, 4);
    screen->analogueInput(L"P4Repel", 1.0f, 3, 5);
    // The counter ran since construction: the first rings on update 31.
    EXPECT_EQ(screen->getRingCountdown(), 0);
    screen->update();
    ASSERT_EQ(screen->getRings(0).size(), 1u);
    ASSERT_EQ(screen->getRings(3).size(), 1u);
    EXPECT_TRUE(screen->getRings(1).empty());
    // After one update, each ring has moved 0.01 of the way between 1 and 0.05: an attract ring
    // shrinks from 1, and a repel ring grows from 0.05.
    EXPECT_FLOAT_EQ(screen->getRings(0)[0]->size, 1.0f - 0.95f * 0.01f) << "attracting: a shrinking ring";
    EXPECT_FLOAT_EQ(screen->getRings(3)[0]->size, 0.05f + 0.95f * 0.01f) << "repelling: a growing ring";

    int ringsSeen = 1;
    std::vector<int> bornAt;
    // From here on a new ring is born every 31 updates, at updates 32, 63, 94 and 125, since the
    // first came on update 31.
    for (int u = 2; u <= 130; ++u)
    {
        screen->update();
        const int now = static_cast<int>(screen->getRings(0).size());
        if (now > ringsSeen)
            bornAt.push_back(u);
        ringsSeen = now;
    }
    EXPECT_EQ(bornAt, (std::vector<int>{32, 63, 94, 125}));
    // A ring lives until its tween is done: never more than four at once.
    EXPECT_LE(screen->getRings(0).size(), 4u);
    EXPECT_TRUE(app.changes.empty());
}

TEST_F(InstructionsScreen, DrawsTheNextGamesShotRulesControlsAndOnePiecePerPlayer)
{
    data->numPlayers = 3;
    data->nextGame = L"MetaSolarState";
    auto screen = makeListening();
    screen->analogueInput(L"P2Repel", 1.0f, 1, 5);
    // Slot 2 pushes, so it alone has a ring when the screen draws.
    screen->update(); // ring countdown 0 on update 31: slot 2 gets a ring

    RecordingDrawer drawer;
    // The no-op deleter keeps draw from deleting the drawer on the stack.
    std::shared_ptr<Drawer> d(&drawer, [](Drawer*) {});
    screen->draw(d, 0.3f);
    ASSERT_EQ(drawer.calls[0].slot, "fillRect");
    // The background fill covers the whole 1280 by 720 screen.
    EXPECT_EQ(drawer.calls[0].positions[1], TwoFloats(1280.0f, 720.0f));
    std::vector<DrawerCall> images = drawer.callsTo("drawImage");
    // Six images in this order: the title shot, the controls picture, then each player's piece,
    // with player 2's ring drawn just before its piece.
    ASSERT_EQ(images.size(), 6u);
    EXPECT_EQ(images[0].names[0], L"MetaSolarTitleShot");
    EXPECT_EQ(images[0].positions[0], TwoFloats(64.0f, 12.0f));
    EXPECT_EQ(images[1].names[0], L"Controls");
    EXPECT_EQ(images[1].positions[0], TwoFloats(534.0f, 32.0f));
    std::vector<DrawerCall> texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), 1u);
    // The rules text drawn is the one for MetaSolarState, the nextGame set above.
    EXPECT_EQ(texts[0].names[0], L"- First to reach Sun is the winner.\n- Unlock Sun barriers with keys.\n- Win keys "
                                 L"by playing games in\n  planets.");
    EXPECT_EQ(texts[0].names[1], L"TimeFont");
    EXPECT_EQ(texts[0].positions[0], TwoFloats(566.0f, 419.0f));
    EXPECT_EQ(texts[0].numbers[0], 682.0f);
    EXPECT_EQ(texts[0].ints[0], 0);
    EXPECT_EQ(texts[0].colours[0], (ColourRGB{{0.0f, 0.0f, 0.0f}}));

    // The pieces start at x 80, and the gap between them is (1280 - 160) / 3, about 373.3.
    const float step = (1280.0f - 160.0f) / 3.0f;
    EXPECT_EQ(images[2].names[0], L"Player1");
    EXPECT_EQ(images[2].positions[0], TwoFloats(80.0f, 624.0f));
    // Player 2's ring first, centred on its piece.
    const float s = screen->getRings(1)[0]->size;
    const float b = 1.0f - s;
    EXPECT_EQ(images[3].names[0], L"Ring");
    // The ring is drawn at scale s from a corner placed 280 * s up and left of the piece's centre
    // (the piece's corner plus 32), so it stays centred as it scales.
    EXPECT_EQ(images[3].positions[0], TwoFloats(80.0f + step + 32.0f - 280.0f * s, 624.0f + 32.0f - 280.0f * s));
    EXPECT_EQ(images[3].positions[1], TwoFloats(s, s));
    // Alpha is 0.5 * b / (b + (1 - b) / 3), with b = 1 - s. For s = 0.5, b is 0.5 and the alpha is
    // 0.25 / 0.667 = 0.375.
    EXPECT_FLOAT_EQ(images[3].alphas[0], 0.5f * b / (b + (1.0f - b) / 3.0f));
    EXPECT_EQ(images[4].names[0], L"Player2");
    EXPECT_EQ(images[4].positions[0], TwoFloats(80.0f + step, 624.0f));
    EXPECT_EQ(images[5].names[0], L"Player3");
    EXPECT_EQ(images[5].positions[0], TwoFloats(80.0f + step + step, 624.0f));

    // A name without a table entry draws the empty picture and no rules.
    data->nextGame = L"MetaSeriesState";
    drawer.clearCalls();
    screen->draw(d, 0.0f);
    // MetaSeriesState has a title shot but draws empty rules text.
    EXPECT_EQ(drawer.callsTo("drawImage")[0].names[0], L"MetaSeriesTitleShot");
    EXPECT_EQ(drawer.callsTo("drawText")[0].names[0], L"");
    data->nextGame = L"Nothing";
    drawer.clearCalls();
    screen->draw(d, 0.0f);
    // A name with no table entry gives an empty image name.
    EXPECT_EQ(drawer.callsTo("drawImage")[0].names[0], L"");
}
