/*
 * Runs the series mode as a small phase machine: Menu, ChooseCount and PickGames build a list of
 * games, BetweenGames waits for the players before each game, and Finished shows the result. The
 * list, the index of the next game and the points live in the shared KelvaraGlobalData. The
 * constructor reads them to pick the phase, and startNextGame advances the index before handing
 * over to Instructions. Stick input moves menu choices behind separate up/down and left/right
 * cool-downs, which update wears down. All other player controls feed PlayerSlots triggers. The
 * draw helpers read the same fields and the shared data.
 */
#include "src/shell/MetaSeriesState.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/sound/Sounder.h"
#include "src/KelvaraGlobalData.h"
#include "src/ScreenSupport.h"
#include "src/shell/GameCatalogue.h"
#include "src/synth/GameMusic.h"

GameStateCreator<MetaSeriesState> metaSeriesStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const int leftAligned = 0;
const int centred = 1;
const wchar_t* const pieceSprites[4] = {L"Player1", L"Player2", L"Player3", L"Player4"};
const wchar_t* const menuText = L"7 game series\nrandom 5 series\ncustom series";
// Game state names end in this suffix; series lists store names without it and add it back for
// lookups and state changes.
const std::wstring stateEnding = L"State";

// A series name's title shot, as the catalogue has it.
const wchar_t* titleShotOf(const std::wstring& seriesName)
{
    // For example "KelvaraFight" is looked up as "KelvaraFightState".
    return GameCatalogue::find(seriesName + stateEnding).titleShot;
}
}

MetaSeriesState::MetaSeriesState(Application* application, const std::shared_ptr<Sounder>& sounder)
    : GameState(application, sounder), music(std::dynamic_pointer_cast<GameMusic>(sounder))
{
    globalData = ScreenSupport::sharedData(app, L"MetaSeriesState");
    KelvaraGlobalData& data = *globalData;
    menuTextLayout.setLineSpacing(-10.0f);
    // Clamped to 2 to 4: a numPlayers of 1 gives 2 and one of 5 gives 4.
    playerCount = data.numPlayers < 2 ? 2 : (data.numPlayers > 4 ? 4 : data.numPlayers);

    // Where the series stands. An index at or past the end of the list is a
    // finished series: nothing after the last game may be read as the next.
    const int games = static_cast<int>(data.seriesGames.size());
    if (games > 0 && data.seriesIndex >= games)
    {
        phase = Finished;
        finishedTimer = finalPointsUpdates;
        // The players with the most points; when nobody scored, everyone.
        int best = 0;
        for (int i = 0; i < playerCount; ++i)
        {
            const int points = data.playerScores[i];
            if (points > best)
            {
                best = points;
                winners.clear();
                winners.push_back(i);
            }
            else if (points == best)
                winners.push_back(i);
        }
        // The winners push: their rings widen.
        for (int i : winners)
            slots.repel[i] = -1.0f;
    }
    else if (games > 0 && data.seriesIndex > 0)
        phase = BetweenGames;

    // Escape on the instructions screen then comes back to this state, which rebuilds the series
    // from the shared data.
    data.returnState = L"MetaSeriesState";
    // A ball match in a series lasts two minutes.
    data.ballGameDuration = 119.99f;
}

MetaSeriesState::~MetaSeriesState() = default;

const std::vector<std::wstring>& MetaSeriesState::seriesNames()
{
    // Built once on the first call: the catalogue's game states with a trailing "State" removed. A
    // name no longer than the suffix, or one not ending in it, is kept whole.
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> games = GameCatalogue::gameStates();
        for (std::wstring& name : games)
            if (name.size() > stateEnding.size() &&
                name.compare(name.size() - stateEnding.size(), stateEnding.size(), stateEnding) == 0)
                name.erase(name.size() - stateEnding.size());
        return games;
    }();
    return names;
}

float MetaSeriesState::barHeight(int points, int games, float fullHeight)
{
    // No games gives an empty bar rather than a division by zero.
    if (games <= 0)
        return 0.0f;
    // For example 3 points of 7 games with a full height of 560 gives 240; the clamp holds a score
    // above the game count to the full height.
    const float height = static_cast<float>(points) / static_cast<float>(games) * fullHeight;
    return height > fullHeight ? fullHeight : height;
}

// Draws without putting back: each pick is erased from left, so no game repeats. A count above
// seven yields all seven, and a count of 0 or below yields none.
std::vector<std::wstring> MetaSeriesState::drawGames(int count)
{
    std::vector<std::wstring> left = seriesNames();
    std::vector<std::wstring> drawn;
    Random& random = Random::instance();
    while (static_cast<int>(drawn.size()) < count && !left.empty())
    {
        const int at = random.nextInt(static_cast<int>(left.size()));
        drawn.push_back(left[static_cast<size_t>(at)]);
        left.erase(left.begin() + at);
    }
    return drawn;
}

bool MetaSeriesState::parsePlayerAction(const std::wstring& action, int& player, std::wstring& control)
{
    // Four slots, whatever the number of players, as the instructions screen.
    return PlayerControls::parsePlayerAction(action, 4, player, control);
}

void MetaSeriesState::update()
{
    // A cool-down of 1 blocks its pair of directions for 20 updates.
    if (upDownCooldown > 0.0f)
        upDownCooldown -= 0.05f;
    if (leftRightCooldown > 0.0f)
        leftRightCooldown -= 0.05f;

    if (finishedTimer > 0)
    {
        --finishedTimer;
        // The win note sounds once, on the update that brings the timer to 0. music is null when
        // the sounder is not a GameMusic, and then no note plays.
        if (finishedTimer == 0 && music)
            music->playWinNote(Random::instance().nextFloat());
    }

    // Slots only advance in BetweenGames and Finished, where the rings are shown; in the menus the
    // triggers do nothing.
    if (phase != BetweenGames && phase != Finished)
        return;
    const int ready = slots.update();
    // handedOver keeps a second ready update from starting yet another game before the state
    // change takes effect.
    if (phase == BetweenGames && ready == playerCount && !handedOver)
        startNextGame();
}

void MetaSeriesState::startNextGame()
{
    KelvaraGlobalData& data = *globalData;
    handedOver = true;
    // Builds the state name back from the stored series name, for example "KelvaraBall" becomes
    // "KelvaraBallState".
    data.nextGame = data.seriesGames[static_cast<size_t>(data.seriesIndex)] + stateEnding;
    // The game counts as played from here on, even when it is quit.
    data.seriesIndex += 1;
    changeState(L"Instructions", L"");
}

void MetaSeriesState::analogueInput(const std::wstring& action, float value, int, int)
{
    // Cheap checks first: too-short actions, weak deflections and input on the Finished screen are
    // dropped before parsing.
    if (action.size() < 3 || !(std::fabs(value) > 0.5f) || phase == Finished || action[0] != L'P')
        return;
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;

    // The control's name decides the direction, not the value's sign.
    if (control == L"Up" || control == L"Down")
    {
        if (upDownCooldown > 0.0f)
            return;
        if (phase == Menu)
            choice = control == L"Up" ? (choice == 0 ? 2 : choice - 1) : (choice + 1) % 3;
        // The cool-down is set in every phase, even where up and down change nothing.
        upDownCooldown = 1.0f;
    }
    else if (control == L"Left" || control == L"Right")
    {
        if (leftRightCooldown > 0.0f)
            return;
        const int step = control == L"Left" ? -1 : 1;
        if (phase == ChooseCount)
        {
            // Wraps at both ends: Left from 2 goes to 10, and Right from 10 goes to 2.
            customCount += step;
            if (customCount < minCustomCount)
                customCount = maxCustomCount;
            else if (customCount > maxCustomCount)
                customCount = minCustomCount;
        }
        else if (phase == PickGames)
        {
            // pick wraps over the names as well, from the first to the last game and back.
            const int last = static_cast<int>(seriesNames().size()) - 1;
            pick += step;
            if (pick < 0)
                pick = last;
            else if (pick > last)
                pick = 0;
        }
        leftRightCooldown = 1.0f;
    }
    else
        slots.setTrigger(n - 1, control, value);
}

void MetaSeriesState::passOnPress(const std::wstring& action)
{
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;
    // A key press becomes the value PlayerControls gives for it, then takes the same path as a
    // stick.
    analogueInput(action, controls[n - 1].press(control), 0, 0);
}

void MetaSeriesState::actionPressed(const std::wstring& action, const std::wstring&, int)
{
    if (action == L"Escape")
    {
        changeState(L"TitleScreen", L"");
        return;
    }
    switch (phase)
    {
    case Menu:
        if (PlayerControls::isPlayerAction(action))
            passOnPress(action);
        else
            confirmMenu();
        break;
    case BetweenGames:
        if (PlayerControls::isPlayerAction(action))
            passOnPress(action);
        break;
    case Finished:
        // On the final screen any action other than "Escape" also leaves for the title.
        changeState(L"TitleScreen", L"");
        break;
    case ChooseCount:
        // Sticks change the count; every button or key confirms it.
        phase = PickGames;
        break;
    case PickGames:
        pickGame();
        break;
    default:
        break;
    }
}

void MetaSeriesState::actionReleased(const std::wstring& action, const std::wstring&, int)
{
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;
    analogueInput(action, controls[n - 1].release(control), 0, 0);
}

void MetaSeriesState::confirmMenu()
{
    if (choice == 2)
    {
        phase = ChooseCount;
        return;
    }
    const int allGames = static_cast<int>(seriesNames().size());
    // Choice 0 is all the games in a random order and choice 1 five of them; the phase moves on
    // within this same state.
    globalData->setSeriesGames(drawGames(choice == 0 ? allGames : 5));
    phase = BetweenGames;
}

void MetaSeriesState::pickGame()
{
    // A custom series may hold the same game more than once.
    customList.push_back(seriesNames()[static_cast<size_t>(pick)]);
    // Each confirm adds the game under pick; once the list holds customCount games it becomes the
    // series.
    if (static_cast<int>(customList.size()) >= customCount)
    {
        globalData->setSeriesGames(customList);
        phase = BetweenGames;
    }
}

void MetaSeriesState::draw(const std::shared_ptr<Drawer>& drawer, float)
{
    const TwoFloats size = ScreenSupport::areaSize(app, *drawer);
    drawer->fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);
    switch (phase)
    {
    case Menu:
        drawMenu(*drawer, size);
        break;
    case BetweenGames:
        drawBetweenGames(*drawer, size);
        break;
    case Finished:
        drawFinished(*drawer, size);
        break;
    case ChooseCount:
        drawChooseCount(*drawer, size);
        break;
    case PickGames:
        drawPickGames(*drawer, size);
        break;
    default:
        break;
    }
}

void MetaSeriesState::drawMenu(Drawer& drawer, const TwoFloats& size)
{
    const float cx = size.x / 2.0f;
    const float cy = size.y / 2.0f;
    const TwoFloats one(1.0f, 1.0f);
    drawer.drawImage(L"MetaSeriesTitle", TwoFloats(cx - 202.0f, 64.0f), one, white, 1.0f);
    drawer.drawText(menuText, L"TitleFont", menuTextLayout, TwoFloats(0.0f, cy + 128.0f), size.x, centred, 1.0f, black,
                    1.0f);
    // The selector moves down 96 pixels per menu line, in step with the menu text's rows.
    drawer.drawImage(L"TitleSelector", TwoFloats(cx - 293.0f, cy + 68.0f + 96.0f * static_cast<float>(choice)), one,
                     white, 1.0f);
}

void MetaSeriesState::drawPoints(Drawer& drawer, const TwoFloats& size, float leftEdge, float spacing)
{
    const float h = size.y;
    // The bars may be as tall as the screen height less 320, rising from 112 above the bottom
    // edge.
    const float fullHeight = h - 128.0f - 192.0f;
    const int games = static_cast<int>(globalData->seriesGames.size());
    for (int i = 0; i < playerCount; ++i)
    {
        const float x = leftEdge + static_cast<float>(i) * spacing;
        const int points = globalData->playerScores[i];
        const float height = barHeight(points, games, fullHeight);
        // Zero points draw no bar, but the number is always drawn, 8 pixels above the bar's top.
        if (points > 0)
            drawer.fillRect(TwoFloats(x, h - 112.0f - height), TwoFloats(64.0f, height), black, 1.0f);
        drawer.drawTextDirect(std::to_wstring(points), L"TimeFont", TwoFloats(x, h - 112.0f - height - 8.0f), 64.0f,
                              centred, 1.0f, black, 1.0f);
    }
}

void MetaSeriesState::drawBetweenGames(Drawer& drawer, const TwoFloats& size)
{
    const float w = size.x;
    const float h = size.y;
    // Spaced so that the fourth slot starts at w - 128, leaving 538 pixels on the left for the
    // title shot.
    const float spacing = (w - 538.0f - 128.0f) / 3.0f;
    const TwoFloats one(1.0f, 1.0f);
    const KelvaraGlobalData& data = *globalData;

    drawer.drawTextDirect(L"next game:", L"TimeFont", TwoFloats(32.0f, 64.0f), 410.0f, centred, 1.0f, black, 1.0f);
    const size_t next = static_cast<size_t>(data.seriesIndex);
    // The check skips the shot when the index is at or past the end, so it never reads beyond the
    // list.
    if (next < data.seriesGames.size())
        drawer.drawImage(titleShotOf(data.seriesGames[next]), TwoFloats(32.0f, 96.0f), one, white, 1.0f);

    for (int slot = 0; slot < playerCount; ++slot)
    {
        const float x = 538.0f + static_cast<float>(slot) * spacing;
        drawer.drawImage(pieceSprites[slot], TwoFloats(x, h - 96.0f), one, white, 1.0f);
        slots.drawRings(drawer, slot, TwoFloats(x + 32.0f, h - 64.0f));
    }
    drawPoints(drawer, size, 538.0f, spacing);
}

void MetaSeriesState::drawFinished(Drawer& drawer, const TwoFloats& size)
{
    const float w = size.x;
    const float h = size.y;
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const TwoFloats one(1.0f, 1.0f);

    // Until the timer has run out, every player's piece and points are shown instead of the
    // winners.
    if (finishedTimer >= 1)
    {
        // The final points alone, until the win note sounds.
        const float spacing = (w - 256.0f) / 3.0f;
        for (int slot = 0; slot < playerCount; ++slot)
            drawer.drawImage(pieceSprites[slot], TwoFloats(128.0f + static_cast<float>(slot) * spacing, h - 96.0f),
                             one, white, 1.0f);
        drawPoints(drawer, size, 128.0f, spacing);
        return;
    }

    const size_t count = winners.size();
    for (size_t j = 0; j < count; ++j)
    {
        const int slot = winners[j];
        TwoFloats centre(cx, cy - 40.0f);
        if (count > 1)
            centre.x = cx - 192.0f + static_cast<float>(j) * 384.0f / static_cast<float>(count - 1);
        drawer.drawImage(pieceSprites[slot], TwoFloats(centre.x - 32.0f, centre.y - 32.0f), one, white, 1.0f);
        slots.drawRings(drawer, slot, centre);
    }
    if (count > 0)
        drawer.drawTextDirect(count == 1 ? L"winner!" : L"disappointing draw!", L"WinnerFont",
                              TwoFloats(0.0f, cy + 128.0f), w, centred, 1.0f, black, 1.0f);
}

void MetaSeriesState::drawChooseCount(Drawer& drawer, const TwoFloats& size)
{
    const float cx = size.x / 2.0f;
    const float cy = size.y / 2.0f;
    drawer.drawTextDirect(L"num games: " + std::to_wstring(customCount), L"TitleFont", TwoFloats(0.0f, cy + 32.0f),
                          size.x, centred, 1.0f, black, 1.0f);
    drawer.drawImage(L"SelectorArrowSmall", TwoFloats(cx - 208.0f, cy - 41.0f), TwoFloats(-1.0f, 1.0f), white, 1.0f);
    drawer.drawImage(L"SelectorArrowSmall", TwoFloats(cx + 208.0f, cy - 41.0f), TwoFloats(1.0f, 1.0f), white, 1.0f);
}

void MetaSeriesState::drawPickGames(Drawer& drawer, const TwoFloats& size)
{
    const float w = size.x;
    const float cy = size.y / 2.0f;

    // One line per game of the series: the picked name, "..." for the one
    // being picked, nothing for those after it.
    std::wstring list;
    // Lines are numbered from 1 up to customCount, so the screen shows the whole planned length as
    // it fills.
    for (int i = 1; i <= customCount; ++i)
    {
        const size_t at = static_cast<size_t>(i - 1);
        list += std::to_wstring(i) + L") ";
        if (at < customList.size())
            list += customList[at];
        else if (at == customList.size())
            list += L"...";
        list += L"\n";
    }
    drawer.drawTextDirect(list, L"TimeFont", TwoFloats(32.0f, 64.0f), 360.0f, leftAligned, 1.0f, black, 1.0f);
    // The picture follows pick, so the players see the game a confirm would add.
    drawer.drawImage(titleShotOf(seriesNames()[static_cast<size_t>(pick)]), TwoFloats(w - 538.0f, 64.0f),
                     TwoFloats(1.0f, 1.0f), white, 1.0f);
    drawer.drawImage(L"SelectorArrowSmall", TwoFloats(w - 573.0f, cy - 41.0f), TwoFloats(-1.0f, 1.0f), white, 1.0f);
    drawer.drawImage(L"SelectorArrowSmall", TwoFloats(w - 93.0f, cy - 41.0f), TwoFloats(1.0f, 1.0f), white, 1.0f);
}
