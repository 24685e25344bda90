#include "src/shell/TitleScreen.h"

#include <cmath>

#include "Zolkit/Application.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/sound/Sounder.h"
#include "src/KelvaraGlobalData.h"
#include "src/PlayerControls.h"
#include "src/ScreenSupport.h"
#include "src/synth/GameMusic.h"

GameStateCreator<TitleScreen> titleScreenCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
}

TitleScreen::TitleScreen(Application* application, const std::shared_ptr<Sounder>& sounder)
    : GameState(application, sounder), music(std::dynamic_pointer_cast<GameMusic>(sounder))
{
    // The count starts from the shared data, so it shows whatever is stored there, such as the
    // count last confirmed.
    globalData = ScreenSupport::sharedData(app, L"TitleScreen");
    playerCount = globalData->numPlayers;
    menuText = buildMenuText(playerCount);
    menuLayout.setLineSpacing(-10.0f);
}

std::wstring TitleScreen::buildMenuText(int count)
{
    return L"play game\nnum players: " + std::to_wstring(count) + L"\nexit";
}

void TitleScreen::update()
{
    // A cool-down of 1 blocks its pair of directions for 20 updates.
    if (leftRightCooldown > 0.0f)
        leftRightCooldown -= 0.05f;
    if (upDownCooldown > 0.0f)
        upDownCooldown -= 0.05f;
}

void TitleScreen::analogueInput(const std::wstring& action, float value, int, int)
{
    // Only a push past halfway counts. Because of the negated comparison, a NaN value is rejected
    // too.
    if (!PlayerControls::isPlayerAction(action) || !(std::fabs(value) > 0.5f))
        return;
    // Every player steers: the digit is not read.
    const std::wstring control = action.substr(2);

    // The up/down cool-down is set only when Up or Down actually moves the selection, so other
    // controls never block it.
    if (upDownCooldown <= 0.0f)
    {
        if (control == L"Up")
        {
            // The selection wraps: Up from 0 goes to 2, and Down from 2 gives (2 + 1) % 3 = 0.
            selection = selection == 0 ? 2 : selection - 1;
            upDownCooldown = 1.0f;
        }
        else if (control == L"Down")
        {
            selection = (selection + 1) % 3;
            upDownCooldown = 1.0f;
        }
    }

    // Left and Right act only on the count line. Elsewhere they neither change anything nor start
    // their cool-down.
    if (leftRightCooldown <= 0.0f && selection == 1 && (control == L"Left" || control == L"Right"))
    {
        if (control == L"Left")
            playerCount = playerCount - 1 < 2 ? 4 : playerCount - 1;
        else
            playerCount = playerCount + 1 > 4 ? 2 : playerCount + 1;
        menuText = buildMenuText(playerCount);
        menuLayout.clear(); // the next draw lays the new text out
        leftRightCooldown = 1.0f;
    }
}

void TitleScreen::actionPressed(const std::wstring& action, const std::wstring&, int)
{
    // Escape is checked before the player test, so it always quits.
    if (action == L"Escape")
    {
        quit();
        return;
    }
    if (PlayerControls::isPlayerAction(action))
    {
        // A key or a button moves the menu like a stick pushed fully.
        analogueInput(action, 1.0f, 0, 0);
        return;
    }
    // Any action that is neither Escape nor a player action confirms, whatever its name.
    confirm();
}

void TitleScreen::confirm()
{
    switch (selection)
    {
    case 0:
        if (music)
            music->newScale();
        // The count is written to the shared data before the state changes, so the next screen
        // reads the new value.
        globalData->numPlayers = playerCount;
        changeState(L"GameSelector", L"");
        break;
    case 2:
        quit();
        break;
    default:
        break; // the count line confirms nothing
    }
}

void TitleScreen::draw(const std::shared_ptr<Drawer>& drawer, float)
{
    const TwoFloats size = ScreenSupport::areaSize(app, *drawer);
    const float cx = size.x * 0.5f;
    const float cy = size.y * 0.5f;
    const TwoFloats one(1.0f, 1.0f);

    drawer->fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);
    drawer->drawImage(L"KelvaraSeriesTitle", TwoFloats(cx - 204.0f, 32.0f), one, white, 1.0f);
    drawer->drawText(menuText, L"TitleFont", menuLayout, TwoFloats(0.0f, cy + 128.0f), size.x, 1, 1.0f, black,
                     1.0f);
    // The selector moves down 96 per menu line: selection 2 puts it at cy + 68 + 192 = cy + 260.
    drawer->drawImage(L"TitleSelector", TwoFloats(cx - 293.0f, cy + 68.0f + 96.0f * static_cast<float>(selection)),
                      one, white, 1.0f);
}
