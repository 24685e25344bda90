/*
 * Implements the base of the mini-games. The constructor takes the shared data and the music from
 * the application, and falls back to defaults when either is missing. Each player action is parsed
 * into a player number and a control, passed through that player's PlayerControls, and sent to the
 * derived game's piece. Other actions pause, resume or leave. Static helpers work out corner start
 * places, the clock text and pad levels. The draw helpers centre the banner, the pause overlay and
 * the clock across the full area width.
 */
#include "src/games/common/KelvaraGameState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Zolkit/Application.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/sound/Sounder.h"
#include "src/games/common/PlayerBase.h"
#include "src/synth/GameMusic.h"

namespace
{
const float black[3] = {0.0f, 0.0f, 0.0f};
const int centred = 1;
}

KelvaraGameState::KelvaraGameState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : GameState(application, sounderIn), sounder(sounderIn), music(std::dynamic_pointer_cast<GameMusic>(sounderIn))
{
    if (app)
        globalData = std::dynamic_pointer_cast<KelvaraGlobalData>(app->getGlobalData());
    // Without an application, or when its data is not KelvaraGlobalData, a default-constructed
    // copy is used, so globalData is never null afterwards.
    if (!globalData)
    {
        ZLOG(L"KelvaraGameState: No shared game data; playing with fresh values.");
        globalData = std::make_shared<KelvaraGlobalData>();
    }
    playerCount = globalData->numPlayers;
    // A count of 0 or 1 becomes 2, and 5 or more becomes 4, which keeps every parsed player index
    // within controls[4].
    if (playerCount < 2 || playerCount > 4)
    {
        ZLOG(L"KelvaraGameState: " << playerCount << L" players asked for; playing with "
                                   << (playerCount < 2 ? 2 : 4) << L".");
        playerCount = playerCount < 2 ? 2 : 4;
    }
}

KelvaraGameState::~KelvaraGameState()
{
    silencePads();
    // clear() releases the particle storage, not only the elements.
    particles.clear();
}

bool KelvaraGameState::parsePlayerAction(const std::wstring& action, int& player, std::wstring& control) const
{
    return PlayerControls::parsePlayerAction(action, playerCount, player, control);
}

void KelvaraGameState::actionPressed(const std::wstring& action, const std::wstring&, int)
{
    // Player actions are handled before the match-over and pause checks, so pieces still get input
    // in those phases. A player action that fails to parse, such as a player number above
    // playerCount, is swallowed.
    if (PlayerControls::isPlayerAction(action))
    {
        int n = 0;
        std::wstring control;
        if (parsePlayerAction(action, n, control))
        {
            // press gives the control's analogue value, which then goes through analogueInput so
            // the same ignore rule applies.
            float value = controls[n - 1].press(control);
            analogueInput(action, value, 0, 0);
        }
        return;
    }
    // Once the match is over, any non-player action leaves, Escape included.
    if (isMatchOver())
    {
        leaveForReturnState();
        return;
    }
    if (action == L"Escape")
    {
        paused = !paused;
        if (!paused)
            onResume();
        return;
    }
    // While paused, any other non-player action quits; while running, it is ignored.
    if (paused)
        leaveForReturnState();
}

void KelvaraGameState::actionReleased(const std::wstring& action, const std::wstring&, int)
{
    int n = 0;
    std::wstring control;
    // Releases are not screened by isPlayerAction first; anything that parses as a player action
    // is routed.
    if (parsePlayerAction(action, n, control))
    {
        float value = controls[n - 1].release(control);
        analogueInput(action, value, 0, 0);
    }
}

void KelvaraGameState::analogueInput(const std::wstring& action, float value, int, int)
{
    int n = 0;
    std::wstring control;
    if (!parsePlayerAction(action, n, control))
        return;
    // Asked on every input, so a game can refuse input by phase; the anchor games refuse it once
    // the match is over.
    if (ignoresAnalogueInput(n))
        return;
    // Parsing guarantees n is at least 1, so the cast is non-negative; a null piece drops the
    // input.
    if (PlayerBase* p = piece(static_cast<size_t>(n - 1)))
        p->analogueInput(control, value);
}

void KelvaraGameState::leaveForReturnState()
{
    changeState(globalData->returnState, L"");
}

TwoFloats KelvaraGameState::cornerPlace(int index, const TwoFloats& size, float insetX, float insetY)
{
    switch (index)
    {
    case 0: return TwoFloats(insetX, insetY);
    case 1: return TwoFloats(size.x - insetX, insetY);
    case 2: return TwoFloats(insetX, size.y - insetY);
    // Any index other than 0 to 2 lands bottom right. For example, size 1280x720 with insets 100,
    // 100 and index 1 gives (1180, 100).
    default: return TwoFloats(size.x - insetX, size.y - insetY);
    }
}

std::wstring KelvaraGameState::clockText(float seconds)
{
    // A clock charged more than it had left (a long pause) reads 0:00, as it
    // does just after running out.
    if (seconds < 0.0f)
        return L"0:00";
    // One second is added so the display rounds up. For example, 59.2 becomes 60.2, which reads
    // 1:00, and 0.0 reads 0:01, so 0:00 shows only for negative values.
    float shifted = seconds + 1.0f;
    int minutes = static_cast<int>(shifted / 60.0f);
    int secs = std::abs(static_cast<int>(shifted) % 60);
    wchar_t text[32];
    std::swprintf(text, 32, L"%d:%02d", minutes, secs);
    return text;
}

float KelvaraGameState::padLevel(const TwoFloats& piece, float force, const std::vector<TwoFloats>& objects)
{
    // With no force the level is 0, however close the objects are.
    if (force == 0.0f)
        return 0.0f;
    float sum = 0.0f;
    int count = 0;
    for (const TwoFloats& o : objects)
    {
        TwoFloats d = o - piece;
        float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // Only objects strictly inside padRadius count towards the mean.
        if (distance < padRadius)
        {
            sum += distance;
            ++count;
        }
    }
    if (count == 0)
        return 0.0f;
    float mean = sum / static_cast<float>(count);
    // Nearer means louder: objects at 96 and 288 give a mean of 192 and a level of 1 - 192/384 =
    // 0.5.
    return 1.0f - mean / padRadius;
}

TwoFloats KelvaraGameState::areaSize()
{
    // Falls back to 1280x720 when there is no application or when the reported size is missing or
    // not positive in both axes.
    const TwoFloats* size = app ? getDrawingAreaSize() : nullptr;
    if (size && size->x > 0.0f && size->y > 0.0f)
        return *size;
    return TwoFloats(1280.0f, 720.0f);
}

void KelvaraGameState::setPadLevel(int pad, float level)
{
    if (music)
        music->setPadLevel(pad, level);
}

void KelvaraGameState::silencePads()
{
    // Covers pads 0 to padCount - 1, so a game that changes padCount changes which pads fall
    // silent.
    for (int pad = 0; pad < padCount; ++pad)
        setPadLevel(pad, 0.0f);
}

void KelvaraGameState::playWinNote(float position)
{
    if (music)
        music->playWinNote(position);
}

void KelvaraGameState::playEventNote(float position)
{
    if (music)
        music->playEventNote(position);
}

void KelvaraGameState::playClap()
{
    if (music)
        music->playClap();
}

void KelvaraGameState::drawBanner(Drawer& drawer, const TwoFloats& size)
{
    drawBanner(drawer, size, bannerText);
}

void KelvaraGameState::drawBanner(Drawer& drawer, const TwoFloats& size, const std::wstring& text)
{
    // Placed 128 below the vertical centre. bannerLayout is kept between draws, and finishMatch
    // clears it when it sets new text.
    drawer.drawText(text, L"WinnerFont", bannerLayout, TwoFloats(0.0f, size.y * 0.5f + 128.0f), size.x,
                    centred, 1.0f, black, 1.0f);
}

void KelvaraGameState::drawPauseOverlay(Drawer& drawer, const TwoFloats& size)
{
    // The direct draws keep no layout; the instructions sit 160 below the centre line.
    drawer.drawTextDirect(L"paused", L"CountFont", TwoFloats(0.0f, size.y * 0.5f), size.x, centred, 1.0f, black,
                          1.0f);
    drawer.drawTextDirect(L"- pause button again to resume -\n- any other to quit -", L"TitleFont",
                          TwoFloats(0.0f, size.y * 0.5f + 160.0f), size.x, centred, 1.0f, black, 1.0f);
}

void KelvaraGameState::drawClock(Drawer& drawer, const TwoFloats& size, float seconds, float y)
{
    drawer.drawTextDirect(clockText(seconds), L"TimeFont", TwoFloats(0.0f, y), size.x, centred, 1.0f, black, 1.0f);
}
