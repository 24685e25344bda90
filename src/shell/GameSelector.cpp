/*
 * Shows one catalogue entry at a time as its title shot between arrows, and lets a player step
 * through the entries and launch one. update wears down a cool-down that analogueInput sets after
 * each step, so a held stick moves one entry at a time. actionPressed sends player buttons through
 * the same stepping, sends "Escape" back to the title, and sends any other action to launch.
 * launch fills the shared KelvaraGlobalData for the chosen entry, then changes state. draw reads
 * only the selection.
 */
#include "src/shell/GameSelector.h"

#include <cmath>

#include "Zolkit/drawing/Drawer.h"
#include "src/KelvaraGlobalData.h"
#include "src/PlayerControls.h"
#include "src/ScreenSupport.h"
#include "src/shell/GameCatalogue.h"

GameStateCreator<GameSelector> gameSelectorCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const int seriesEntry = GameCatalogue::seriesEntry;
const int campaignEntry = GameCatalogue::campaignEntry;
const int fightEntry = GameCatalogue::fightEntry;
const int ballEntry = GameCatalogue::ballEntry;
}

GameSelector::GameSelector(Application* application, const std::shared_ptr<Sounder>& sounder)
    : GameState(application, sounder)
{
    globalData = ScreenSupport::sharedData(app, L"GameSelector");
}

std::wstring GameSelector::entryState(int entry)
{
    return GameCatalogue::entry(entry).state;
}

std::wstring GameSelector::entryTitleShot(int entry)
{
    return GameCatalogue::entry(entry).titleShot;
}

float GameSelector::entryTitleShotHeight(int entry)
{
    return GameCatalogue::entry(entry).titleShotHeight;
}

void GameSelector::update()
{
    // A step sets the cool-down to 1, so at 0.05 per update the next step waits about 20 updates.
    if (cooldown > 0.0f)
        cooldown -= 0.05f;
}

void GameSelector::analogueInput(const std::wstring& action, float value, int, int)
{
    // Only the size of the value counts, not its sign: the control's name picks the direction, and
    // any deflection of 0.5 or less is ignored.
    if (!PlayerControls::isPlayerAction(action) || !(std::fabs(value) > 0.5f) || cooldown > 0.0f)
        return;
    // Drops the first two characters, the player prefix, which leaves the bare control name to
    // compare with "Left" and "Right".
    const std::wstring control = action.substr(2);
    // With three players the Fight entry is stepped over both ways.
    const bool threePlayers = globalData->numPlayers == 3;
    if (control == L"Left")
    {
        // The clamp comes before the skip, so at entry 0 a Left press stays at 0.
        if (selection > 0)
            --selection;
        if (threePlayers && selection == fightEntry)
            selection = campaignEntry;
        // The cool-down is set even when the selection was already at an end and did not move.
        cooldown = 1.0f;
    }
    else if (control == L"Right")
    {
        if (selection < entryCount - 1)
            ++selection;
        if (threePlayers && selection == fightEntry)
            selection = ballEntry;
        cooldown = 1.0f;
    }
}

void GameSelector::actionPressed(const std::wstring& action, const std::wstring&, int)
{
    if (action == L"Escape")
    {
        changeState(L"TitleScreen", L"");
        return;
    }
    if (PlayerControls::isPlayerAction(action))
    {
        // A player button counts as a full deflection, so it steps the selection and honours the
        // cool-down just as a stick does.
        analogueInput(action, 1.0f, 0, 0);
        return;
    }
    launch();
}

void GameSelector::launch()
{
    KelvaraGlobalData& data = *globalData;
    if (selection == seriesEntry)
    {
        // The series sets its own return state and shows the instructions
        // before each of its games.
        for (int& points : data.playerScores)
            points = 0;
        // An empty game list makes MetaSeriesState open at its menu, because its constructor only
        // reads a list that holds games.
        data.nextGame = L"MetaSeriesState";
        data.setSeriesGames({});
        changeState(L"MetaSeriesState", L"");
        return;
    }
    if (selection == campaignEntry)
    {
        data.clearSolarRecords();
        for (int& points : data.playerScores)
            points = 0;
        // The campaign starts with 3 sun barriers and no solar records, whatever an earlier
        // campaign left.
        data.sunBarriers = 3;
        data.nextGame = L"MetaSolarState";
        // "Escape" on the instructions before the campaign goes back to the
        // title, never to a series or campaign left earlier.
        data.returnState = L"TitleScreen";
        changeState(L"Instructions", L"");
        return;
    }
    // Single games always return to the title screen, whatever a series or campaign left in
    // returnState.
    data.returnState = L"TitleScreen";
    if (selection == ballEntry)
        data.ballGameDuration = 179.99f;
    data.nextGame = GameCatalogue::entry(selection).state;
    changeState(L"Instructions", L"");
}

void GameSelector::draw(const std::shared_ptr<Drawer>& drawer, float)
{
    const TwoFloats size = ScreenSupport::areaSize(app, *drawer);
    const float cx = size.x * 0.5f;
    const float cy = size.y * 0.5f;

    drawer->fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);
    const GameCatalogueEntry& entry = GameCatalogue::entry(selection);
    // The shot is centred vertically by its own height; its left edge always sits 205 to the left
    // of the centre.
    drawer->drawImage(entry.titleShot, TwoFloats(cx - 205.0f, cy - entry.titleShotHeight / 2.0f), TwoFloats(1.0f, 1.0f),
                      white, 1.0f);
    // The left arrow is the right one mirrored, reaching leftwards from its
    // position.
    if (selection > 0)
        drawer->drawImage(L"GameSelectorArrow", TwoFloats(cx - 512.0f, cy - 90.5f), TwoFloats(-1.0f, 1.0f), white,
                          1.0f);
    // Each arrow shows only when a step that way can still move the selection.
    if (selection < entryCount - 1)
        drawer->drawImage(L"GameSelectorArrow", TwoFloats(cx + 512.0f, cy - 90.5f), TwoFloats(1.0f, 1.0f), white,
                          1.0f);
}
