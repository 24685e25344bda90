#pragma once
// The series mode: a menu of three series (all seven games in a random
// order, five different games drawn at random, or a list the players pick),
// then between games the next game's title shot and the running points,
// the instructions screen and the game itself, and after the last game the
// final points and the winners.
//
// The series lives in the shared data (its games, the index of the next one
// and the points); this state is destroyed when it hands over to a game and
// made anew when the game returns here, so its constructor reads where the
// series stands.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreator.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/TextLayout.h"
#include "src/PlayerControls.h"
#include "src/shell/PlayerSlots.h"

class GameMusic;
class KelvaraGlobalData;
class PlayerRing;

class MetaSeriesState : public GameState
{
public:
    enum Phase
    {
        Menu = 0,
        BetweenGames = 1,
        Finished = 2,
        ChooseCount = 3,
        PickGames = 4
    };

    // Updates the final points stand alone before the winners are shown.
    static const int finalPointsUpdates = 120;
    static const int minCustomCount = 2;
    static const int maxCustomCount = 10;

    MetaSeriesState(Application* app, const std::shared_ptr<Sounder>& sounder);
    ~MetaSeriesState() override;

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void actionReleased(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;
    std::wstring getName() override { return L"MetaSeriesState"; }

    // The seven games a series is made of, as state names without "State",
    // in the selector's order ("KelvaraFight", "KelvaraBall", ...).
    static const std::vector<std::wstring>& seriesNames();
    // A points bar: the share of the series' games a player has won, of the
    // full height, never above it.
    static float barHeight(int points, int games, float fullHeight);

    // Read by tests (slot 0 to 3 is player 1 to 4).
    int getPhase() const { return phase; }
    int getChoice() const { return choice; }
    int getCustomCount() const { return customCount; }
    int getPick() const { return pick; }
    const std::vector<std::wstring>& getCustomList() const { return customList; }
    int getFinishedTimer() const { return finishedTimer; }
    const std::vector<int>& getWinners() const { return winners; }
    float getAttract(int slot) const { return slots.attract[slot]; }
    float getRepel(int slot) const { return slots.repel[slot]; }
    const std::vector<std::shared_ptr<PlayerRing>>& getRings(int slot) const { return slots.rings[slot]; }
    float getLeftRightCooldown() const { return leftRightCooldown; }
    float getUpDownCooldown() const { return upDownCooldown; }

private:
    // Player n (1 to 4) and the control of a player action; false for
    // anything else, a digit outside 1 to 4 included.
    static bool parsePlayerAction(const std::wstring& action, int& player, std::wstring& control);
    // count different games drawn at random from the seven.
    static std::vector<std::wstring> drawGames(int count);

    // A player action pressed or released: its key flag's value goes on as
    // analogue input.
    void passOnPress(const std::wstring& action);
    void confirmMenu();
    void pickGame();
    void startNextGame();

    void drawMenu(Drawer& drawer, const TwoFloats& size);
    void drawBetweenGames(Drawer& drawer, const TwoFloats& size);
    void drawFinished(Drawer& drawer, const TwoFloats& size);
    void drawChooseCount(Drawer& drawer, const TwoFloats& size);
    void drawPickGames(Drawer& drawer, const TwoFloats& size);
    // Each player's points bar and number; the first at x = left.
    void drawPoints(Drawer& drawer, const TwoFloats& size, float left, float spacing);

    int phase = Menu;
    int choice = 0;
    TextLayout menuTextLayout;
    float leftRightCooldown = 0.0f;
    float upDownCooldown = 0.0f;
    int finishedTimer = 0;
    std::vector<int> winners; // 0-based player indices, filled once the series is over
    PlayerSlots slots;        // triggers and rings of the four slots
    int customCount = 5;
    std::vector<std::wstring> customList;
    int pick = 0;
    PlayerControls controls[4];
    std::shared_ptr<KelvaraGlobalData> globalData;
    std::shared_ptr<GameMusic> music; // the sounder's game calls, when it has them
    // Players taking part, kept within 2 to 4 as the games keep it.
    int playerCount = 2;
    // The next game is asked for once: the state stays alive until the
    // handler returns, and a second update must not move the series on again.
    bool handedOver = false;
};

extern GameStateCreator<MetaSeriesState> metaSeriesStateCreator;
