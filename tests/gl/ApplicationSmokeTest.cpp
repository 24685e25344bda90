// The real SDL application in-process under Xvfb, with a recording drawer and
// recording states: frames run, events reach the current state, a change
// asked for in an event handler sends the rest of the poll to the new state,
// a pushed quit event ends the loop, and shut-down destroys the last state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "support/LogCapture.h"
#include "support/RecordingDrawer.h"
#include "support/RecordingGameState.h"
#include "support/TempHome.h"

namespace
{
void pushKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void pushMouseMotion(int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushQuit()
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
}

TEST(ApplicationSmoke, FramesEventsStateChangeAndQuit)
{
    TempHome home;
    LogCapture log;
    RecordingGameState::lifeLog().clear();

    auto drawer = std::make_shared<RecordingDrawer>();
    RecordingStateCreator first(L"First"), second(L"Second");
    // On its third frame the first state queues a key press, a mouse move and
    // a key release; the press asks for the second state.
    first.hook = [](RecordingGameState& s, const std::string& handler) {
        if (handler == "draw" && s.count("draw") == 3)
        {
            pushKey(SDL_KEYDOWN, SDLK_KP_0);
            pushMouseMotion(320, 180);
            pushKey(SDL_KEYUP, SDLK_KP_0);
        }
    };
    first.changeIn("actionPressed", L"Second");
    second.hook = [](RecordingGameState& s, const std::string& handler) {
        if (handler == "draw" && s.count("draw") == 5)
            pushQuit();
    };

    {
        SDL2_0Application app;
        app.setDrawerFactory([drawer](const std::wstring&) { return drawer; });
        app.setFirstStateCreator(&first);
        app.registerGameStateCreator(L"Second", &second, false);
        CmdLineParams params({L"--window", L"-w", L"640", L"-h", L"360"});
        app.init(params);
        ASSERT_TRUE(log.contains(L"SDL2.0Application: Window constructed."));
        ASSERT_TRUE(log.contains(L"SDL2.0Application: Drawer initialised."));
        ASSERT_TRUE(log.contains(L"SDL2.0Application: Initialisation complete."));
        ASSERT_EQ(drawer->count("init"), 1);
        EXPECT_EQ(drawer->callsTo("init")[0].ints, (std::vector<int>{640, 360}));
        EXPECT_EQ(*app.getDrawingAreaSize(), *drawer->getDrawingAreaSize());
        EXPECT_EQ(app.getDrawingAreaSize()->x, 1280.0f);

        app.run();
        EXPECT_TRUE(log.contains(L"SDL2.0Application: Event loop finished."));
        EXPECT_TRUE(log.contains(L"SDL2_0Application: New state created: Second"));

        ASSERT_TRUE(app.getCurrentState());
        auto& now = static_cast<RecordingGameState&>(*app.getCurrentState());
        EXPECT_EQ(now.getName(), L"Second");
        // The rest of the poll went to the new state: the move in area units
        // (the window's centre) and the release of a key nothing is bound to.
        ASSERT_EQ(now.count("mouseMove"), 1);
        EXPECT_EQ(now.calls[0].handler, "mouseMove");
        const TwoFloats* area = drawer->getDrawingAreaSize();
        EXPECT_EQ(now.calls[0].position, TwoFloats(area->x * 0.5f, area->y * 0.5f));
        ASSERT_EQ(now.count("actionReleased"), 1);
        EXPECT_EQ(now.calls[1].action, L"");
        EXPECT_EQ(now.calls[1].inputName, L"NumPad0");
        // The quit event ended the loop after the frame it arrived in.
        EXPECT_EQ(now.count("draw"), 6);
        for (const auto& c : now.calls)
            if (c.handler == "draw")
            {
                EXPECT_GE(c.value, 0.0f);
                EXPECT_LT(c.value, 1.0f);
            }
        EXPECT_EQ(drawer->count("beginFrame"), 3 + 6);
        EXPECT_EQ(drawer->count("endFrame"), 3 + 6);
    }

    // The press reached the first state, which was destroyed only after the
    // handler returned and before the second was made; shut-down destroyed
    // the second.
    const std::vector<std::string>& life = RecordingGameState::lifeLog();
    auto at = [&](const std::string& entry) {
        for (size_t i = 0; i < life.size(); ++i)
            if (life[i] == entry)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at("First:actionPressed:asked"), 0);
    EXPECT_LT(at("First:actionPressed:asked"), at("-First"));
    EXPECT_EQ(at("-First") + 1, at("+Second"));
    EXPECT_EQ(life.back(), "-Second");
    EXPECT_EQ(RecordingGameState::alive(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
