// A virtual game controller and a hand-edited keyconfig.txt, through the real
// application and its event loop, reaching a recording state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "support/VirtualJoystick.h"
#include "support/RecordingDrawer.h"
#include "support/RecordingGameState.h"
#include "support/TempHome.h"

namespace
{
int countOf(const std::vector<RecordingGameState::Call>& calls, const std::string& handler,
            const std::wstring& action)
{
    int n = 0;
    for (const auto& c : calls)
        n += c.handler == handler && c.action == action;
    return n;
}

const RecordingGameState::Call* lastOf(const std::vector<RecordingGameState::Call>& calls,
                                       const std::string& handler, const std::wstring& action)
{
    const RecordingGameState::Call* found = nullptr;
    for (const auto& c : calls)
        if (c.handler == handler && c.action == action)
            found = &c;
    return found;
}
}

TEST(PadEventLoop, VirtualControllerAndEditedBindingsReachTheState)
{
    TempHome home;
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The pad must be there before the application opens its joysticks.
    // Other tests' windows may share the X server and take the focus; the
    // pad must still reach this window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int device = attachVirtualController("Virtual test pad");
    ASSERT_GE(device, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    const std::wstring joy = L"Joy" + std::to_wstring(id);

    // Bindings as a player would edit them: no byte-order mark, CR LF, no
    // final line feed.
    std::filesystem::create_directories(home.configDir() + "/Kelvara Series");
    {
        std::ofstream out(home.configDir() + "/Kelvara Series/keyconfig.txt", std::ios::binary);
        const std::string j = "Joy" + std::to_string(id);
        out << "P1Left " << j << "Left\r\nP1Down " << j << "Down\r\nP1Attract " << j << "LeftTrigger\r\n"
            << "P1Repel " << j << "RightTrigger\r\nAction " << j << "Button10\r\nEscape " << j << "Button5\r\n"
            << "Action Space";
    }

    SDL2_0Application app;
    RecordingStateCreator creator(L"PadState");
    SDL_Joystick* pad = nullptr;
    int updates = 0;
    const Uint32 deadline = SDL_GetTicks() + 20000;
    creator.hook = [&](RecordingGameState&, const std::string& handler) {
        if (SDL_GetTicks() > deadline)
            app.quit();
        if (handler != "update")
            return;
        ++updates;
        if (updates == 2)
        {
            pad = SDL_JoystickFromInstanceID(id);
            ASSERT_NE(pad, nullptr);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
        }
        else if (updates == 4)
        {
            // The right trigger let go: at rest again.
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
            SDL_Event key;
            SDL_zero(key);
            key.type = SDL_KEYDOWN;
            key.key.state = SDL_PRESSED;
            key.key.keysym.sym = SDLK_SPACE;
            key.key.keysym.scancode = SDL_SCANCODE_SPACE;
            SDL_PushEvent(&key);
        }
        else if (updates == 6)
        {
            app.quit();
        }
    };
    app.setFirstStateCreator(&creator);
    app.setDrawerFactory([](const std::wstring&) { return std::make_shared<RecordingDrawer>(); });
    CmdLineParams params({L"--window", L"-w", L"320", L"-h", L"240"});
    app.init(params);
    ASSERT_FALSE(app.isQuitRequested());
    ASSERT_EQ(app.getNumJoysticks(), 1);
    std::shared_ptr<GameState> state = app.getCurrentState();
    ASSERT_TRUE(state);
    app.run();
    ASSERT_EQ(updates, 6) << "the loop stopped before the pad was moved";

    auto* recorded = dynamic_cast<RecordingGameState*>(state.get());
    ASSERT_NE(recorded, nullptr);
    const auto& calls = recorded->calls;

    // Sticks on axes 0 and 1 of the pad's own joystick number.
    const RecordingGameState::Call* left = lastOf(calls, "analogueInput", L"P1Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->value, -1.0f);
    EXPECT_EQ(left->number, id);
    EXPECT_EQ(left->axis, 0);
    const RecordingGameState::Call* down = lastOf(calls, "analogueInput", L"P1Down");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->value, 32767.0f / 32768.0f);
    EXPECT_EQ(down->axis, 1);

    // Triggers on axes 4 and 5, once per change, the released one at -1.
    ASSERT_EQ(countOf(calls, "analogueInput", L"P1Attract"), 1);
    const RecordingGameState::Call* attract = lastOf(calls, "analogueInput", L"P1Attract");
    EXPECT_EQ(attract->value, 32767.0f / 32768.0f);
    EXPECT_EQ(attract->axis, 4);
    ASSERT_EQ(countOf(calls, "analogueInput", L"P1Repel"), 2);
    const RecordingGameState::Call* repel = lastOf(calls, "analogueInput", L"P1Repel");
    EXPECT_EQ(repel->value, -1.0f);
    EXPECT_EQ(repel->axis, 5);

    // A is button 10 and Back button 5, each pressed once; the key binding of
    // the file's last line (no line feed) is in force.
    EXPECT_EQ(countOf(calls, "actionPressed", L"Action"), 2);
    EXPECT_EQ(countOf(calls, "actionReleased", L"Action"), 1);
    EXPECT_EQ(countOf(calls, "actionPressed", L"Escape"), 1);
    bool spaceSeen = false, buttonSeen = false;
    for (const auto& c : calls)
    {
        spaceSeen = spaceSeen || (c.handler == "actionPressed" && c.action == L"Action" && c.inputName == L"Space");
        buttonSeen = buttonSeen ||
                     (c.handler == "actionPressed" && c.action == L"Action" && c.inputName == joy + L"Button10");
    }
    EXPECT_TRUE(spaceSeen);
    EXPECT_TRUE(buttonSeen);
    // Nothing arrived in the raw numbering a second time.
    for (const auto& c : calls)
    {
        if (c.handler == "analogueInput")
        {
            EXPECT_FALSE(c.action.empty()) << "unbound axis " << c.axis << " value " << c.value;
        }
    }
}
