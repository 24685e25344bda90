/*
 * Drives a game state by hand. step moves the fake application's clock forward by ms and then
 * calls update once. runUntil repeats step, running the optional script before each update. The
 * input helpers feed the state action and analogue calls, with player names built as P1, P2 and so
 * on. follow carries out the screen changes that app has queued, handing each new state the
 * recording music.
 */
#include "support/MatchDriver.h"

#include "Zolkit/GameState.h"

MatchDriver::MatchDriver(int players)
{
    data = std::make_shared<KelvaraGlobalData>();
    data->numPlayers = players;
    data->returnState = L"TitleScreen";
    app.globalData = data;
    music = std::make_shared<RecordingGameMusic>();
}

void MatchDriver::step(GameState& state, unsigned ms)
{
    app.ticks += ms;
    state.update();
}

int MatchDriver::runUntil(GameState& state, const std::function<bool()>& done, int maxUpdates,
                          const std::function<void(int)>& script, unsigned ms)
{
    int n = 0;
    // done() is checked before each update. If it holds at once, no update runs and 0 is returned.
    while (n < maxUpdates && !done())
    {
        if (script)
            script(n);
        step(state, ms);
        ++n;
    }
    return n;
}

void MatchDriver::press(GameState& state, const std::wstring& action)
{
    state.actionPressed(action, L"Key", 0);
}

void MatchDriver::release(GameState& state, const std::wstring& action)
{
    state.actionReleased(action, L"Key", 0);
}

void MatchDriver::stick(GameState& state, int player, float x, float y)
{
    const std::wstring p = L"P" + std::to_wstring(player);
    // The stick goes on analogue indices 0 and 1 and the triggers on 4 and 5. For player 2 the
    // stick sends P2Right and P2Down.
    state.analogueInput(p + L"Right", x, 0, 0);
    state.analogueInput(p + L"Down", y, 0, 1);
}

void MatchDriver::triggers(GameState& state, int player, float attract, float repel)
{
    const std::wstring p = L"P" + std::to_wstring(player);
    state.analogueInput(p + L"Attract", attract, 0, 4);
    state.analogueInput(p + L"Repel", repel, 0, 5);
}

bool MatchDriver::follow()
{
    return app.followChanges(music);
}
