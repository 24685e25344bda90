/*
 * Shows the next game's title shot, its rules and the controls, and waits until enough players
 * hold a trigger. Key presses and releases go through PlayerControls, which turns them into
 * values. Those values pass through analogueInput, which ignores input until inputDelay has run
 * out, and from there into PlayerSlots. update advances the slots, counts down the delay and
 * changes to globalData->nextGame when the ready count equals the number of players. "Escape"
 * leaves for globalData->returnState instead.
 */
#include "src/shell/Instructions.h"

#include "Zolkit/drawing/Drawer.h"
#include "src/KelvaraGlobalData.h"
#include "src/ScreenSupport.h"
#include "src/shell/GameCatalogue.h"

GameStateCreator<Instructions> instructionsCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const wchar_t* const pieceSprites[4] = {L"Player1", L"Player2", L"Player3", L"Player4"};
}

Instructions::Instructions(Application* application, const std::shared_ptr<Sounder>& sounder)
    : GameState(application, sounder)
{
    globalData = ScreenSupport::sharedData(app, L"Instructions");
}

Instructions::~Instructions() = default;

bool Instructions::parsePlayerAction(const std::wstring& action, int& player, std::wstring& control)
{
    // Readiness is kept for all four slots, whatever the number of players.
    return PlayerControls::parsePlayerAction(action, 4, player, control);
}

void Instructions::actionPressed(const std::wstring& action, const std::wstring&, int)
{
    if (action == L"Escape")
    {
        changeState(globalData->returnState, L"");
        return;
    }
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;
    // n is 1 to 4 after a successful parse, so n - 1 always indexes one of the four
    // PlayerControls.
    const float value = controls[n - 1].press(control);
    // Routed through analogueInput so that a key press obeys the same input delay as a stick.
    analogueInput(action, value, 0, 0);
}

void Instructions::actionReleased(const std::wstring& action, const std::wstring&, int)
{
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;
    // A release gives its new value the same way, so a slot's trigger can drop back when its key
    // is let go.
    const float value = controls[n - 1].release(control);
    analogueInput(action, value, 0, 0);
}

void Instructions::analogueInput(const std::wstring& action, float value, int, int)
{
    // A trigger still held from the previous screen counts only once it sends
    // a new value after the delay.
    if (inputDelay > 0)
        return;
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;
    // Stores the trigger value for slot n - 1; PlayerSlots turns held triggers into rings and
    // readiness on update.
    slots.setTrigger(n - 1, control, value);
}

void Instructions::update()
{
    // Every slot counts, whether or not its player takes part.
    const int readyCount = slots.update();
    // The slots are advanced before the delay counts down, so rings already move during the 30
    // delayed updates.
    if (inputDelay > 0)
        --inputDelay;

    // The count must equal numPlayers exactly, so the next state is asked for only once that many
    // slots are ready.
    if (readyCount == globalData->numPlayers && !nextGameAsked)
    {
        nextGameAsked = true;
        changeState(globalData->nextGame, L"");
    }
}

void Instructions::draw(const std::shared_ptr<Drawer>& drawer, float)
{
    const TwoFloats size = ScreenSupport::areaSize(app, *drawer);
    const float w = size.x;
    const float h = size.y;
    const TwoFloats one(1.0f, 1.0f);
    const std::wstring& next = globalData->nextGame;

    drawer->fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);
    // The catalogue is looked up by the next game's state name, so the shot and the rules always
    // match nextGame.
    drawer->drawImage(GameCatalogue::find(next).titleShot, TwoFloats(64.0f, 12.0f), one, white, 1.0f);
    drawer->drawImage(L"Controls", TwoFloats(w - 64.0f - 682.0f, 32.0f), one, white, 1.0f);
    // The rules wrap within 682 pixels, the same width as the controls picture above them.
    drawer->drawText(GameCatalogue::find(next).rules, L"TimeFont", rulesLayout, TwoFloats(w - 32.0f - 682.0f, 419.0f), 682.0f, 0,
                     1.0f, black, 1.0f);

    float x = 80.0f;
    const float y = h - 32.0f - 64.0f;
    // Only as many pieces as there are players are drawn, at most four.
    for (int slot = 0; slot < 4 && slot < globalData->numPlayers; ++slot)
    {
        slots.drawRings(*drawer, slot, TwoFloats(x + 32.0f, y + 32.0f));
        drawer->drawImage(pieceSprites[slot], TwoFloats(x, y), one, white, 1.0f);
        // The gap is a third of the width minus 160, so a fourth piece's left edge lands at w -
        // 80, mirroring the first at 80.
        x += (w - 160.0f) / 3.0f;
    }
}
