#pragma once
// Plays a mini-game headless on a script: a fake application with a clock
// the driver advances, fresh shared data, and a recording music double. Every
// game's rules tests use it, so a match is driven the same way in all of them.
//
//   MatchDriver driver(2);
//   auto state = driver.make<KelvaraBallState>();
//   driver.press(*state, L"P1Attract");
//   int n = driver.runUntil(*state, [&] { return state->getTimeLeft() <= 0.0f; }, 20000,
//                           [&](int update) { driver.stick(*state, 1, 1.0f, 0.0f); });
//   EXPECT_EQ(state->getBannerText(), L"winner!");

#include <functional>
#include <memory>
#include <string>

#include "src/KelvaraGlobalData.h"
#include "support/FakeApplication.h"
#include "support/RecordingGameMusic.h"

class GameState;

class MatchDriver
{
public:
    // Shared data for this many players; the game returns to "TitleScreen".
    explicit MatchDriver(int players = 2);

    template <typename State>
    std::unique_ptr<State> make()
    {
        std::shared_ptr<Sounder> sounder = music;
        return std::unique_ptr<State>(new State(&app, sounder));
    }

    // One update after advancing the clock by ms milliseconds.
    void step(GameState& state, unsigned ms = 16);
    // Updates until done() holds (checked before each one) or maxUpdates
    // have run; script(n) runs before update n. Returns the updates run.
    int runUntil(GameState& state, const std::function<bool()>& done, int maxUpdates,
                 const std::function<void(int)>& script = nullptr, unsigned ms = 16);

    // Input as the key manager sends it: a press sends +1 and its release -1
    // to analogue controls through the game's own routing.
    void press(GameState& state, const std::wstring& action);
    void release(GameState& state, const std::wstring& action);
    // Player n's stick (1-based): x to the right, y downwards, -1 to 1.
    void stick(GameState& state, int player, float x, float y);
    // Player n's triggers: attract and repel each -1 (released) to 1 (full).
    void triggers(GameState& state, int player, float attract, float repel);

    // Flows across screens, through the creators registered on app: the
    // state the application runs now (null before the first change), and
    // carrying out the changes it asked for (FakeApplication::followChanges).
    GameState* current() const { return app.current(); }
    bool follow();

    FakeApplication app;
    std::shared_ptr<KelvaraGlobalData> data;
    std::shared_ptr<RecordingGameMusic> music;
};
