#pragma once
// The screen after the title: one entry at a time (the series, the campaign
// and the seven games) as its title shot between two arrows. Launching an
// entry prepares the shared game data and moves on; "Escape" goes back to the
// title screen.

#include <memory>
#include <string>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreator.h"
#include "src/shell/GameCatalogue.h"

class KelvaraGlobalData;

class GameSelector : public GameState
{
public:
    static const int entryCount = GameCatalogue::entryCount;

    GameSelector(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;
    std::wstring getName() override { return L"GameSelector"; }

    // The state an entry leads to in the end, its title shot and that
    // picture's height in pixels; entry outside 0 to 8 gives "" and 0.
    static std::wstring entryState(int entry);
    static std::wstring entryTitleShot(int entry);
    static float entryTitleShotHeight(int entry);

    // Read by tests.
    int getSelection() const { return selection; }
    float getCooldown() const { return cooldown; }

private:
    void launch();

    int selection = 0;
    float cooldown = 0.0f;
    std::shared_ptr<KelvaraGlobalData> globalData;
};

extern GameStateCreator<GameSelector> gameSelectorCreator;
