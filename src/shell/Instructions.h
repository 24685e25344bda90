#pragma once
// Stands before a game started from the selector, before each game of a
// series and before the campaign: the title shot and rules of the next game,
// the controls picture, and one piece per player that sends out rings while
// its player holds a trigger. Once as many slots pull or push as there are
// players, the next game starts; "Escape" goes back to the return state.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreator.h"
#include "Zolkit/drawing/TextLayout.h"
#include "src/PlayerControls.h"
#include "src/shell/PlayerSlots.h"

class KelvaraGlobalData;
class PlayerRing;

class Instructions : public GameState
{
public:
    static const int inputDelayUpdates = 30;
    static const int ringInterval = PlayerSlots::ringInterval;

    Instructions(Application* app, const std::shared_ptr<Sounder>& sounder);
    ~Instructions() override;

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void actionReleased(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;
    std::wstring getName() override { return L"Instructions"; }

    // Read by tests (slot 0 to 3 is player 1 to 4).
    float getAttract(int slot) const { return slots.attract[slot]; }
    float getRepel(int slot) const { return slots.repel[slot]; }
    const std::vector<std::shared_ptr<PlayerRing>>& getRings(int slot) const { return slots.rings[slot]; }
    int getInputDelay() const { return inputDelay; }
    int getRingCountdown() const { return slots.ringCountdown; }

private:
    // Player n (1 to 4) and the control of a player action; false for
    // anything else, a digit outside 1 to 4 included.
    static bool parsePlayerAction(const std::wstring& action, int& player, std::wstring& control);

    TextLayout rulesLayout;
    PlayerSlots slots; // triggers and rings of the four slots
    int inputDelay = inputDelayUpdates;
    PlayerControls controls[4];
    std::shared_ptr<KelvaraGlobalData> globalData;
    // The next game is asked for once: a name the application does not know
    // is logged there, and asking on every update would repeat that line.
    bool nextGameAsked = false;
};

extern GameStateCreator<Instructions> instructionsCreator;
