#pragma once
// The start screen: the title and a three-line menu ("play game", the number
// of players, "exit"), steered by every player's stick and confirmed by any
// action that is not a player action.

#include <memory>
#include <string>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreator.h"
#include "Zolkit/drawing/TextLayout.h"

class GameMusic;
class KelvaraGlobalData;

class TitleScreen : public GameState
{
public:
    TitleScreen(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;
    std::wstring getName() override { return L"TitleScreen"; }

    // Read by tests.
    int getSelection() const { return selection; }
    int getPlayerCount() const { return playerCount; }
    const std::wstring& getMenuText() const { return menuText; }
    const TextLayout& getMenuLayout() const { return menuLayout; }
    float getLeftRightCooldown() const { return leftRightCooldown; }
    float getUpDownCooldown() const { return upDownCooldown; }

private:
    static std::wstring buildMenuText(int count);
    void confirm();

    std::wstring menuText;
    TextLayout menuLayout;
    int selection = 0;
    int playerCount = 4;
    float leftRightCooldown = 0.0f;
    float upDownCooldown = 0.0f;
    std::shared_ptr<KelvaraGlobalData> globalData;
    std::shared_ptr<GameMusic> music; // the sounder's game calls, when it has them
};

extern GameStateCreator<TitleScreen> titleScreenCreator;
