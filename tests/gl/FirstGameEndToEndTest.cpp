// The whole game in-process under Xvfb, as two players with pads would play
// it: the loading screen, the title screen set to two players, the selector
// stepped to the Ball game, the instructions screen left by both triggers, a
// match until the first goal, pause, back to the title screen, quit. Two
// virtual pads stand in for the controllers; the screens are checked by
// probing pixels read back from the drawer. The run is played on the shader
// drawer and again on the fixed-function one.
//
// KELVARA_E2E_SHOTS=<folder> also saves the probed frames there as PNGs.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/GameState.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "src/shell/GameSelector.h"
#include "src/shell/Instructions.h"
#include "src/KelvaraGlobalData.h"
#include "src/shell/TitleScreen.h"
#include "src/games/ball/KelvaraBallState.h"
#include "support/ProbingDrawer.h"
#include "support/VirtualJoystick.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace
{
const int windowWidth = 640;
const int windowHeight = 360;

struct Rgb
{
    int r, g, b;
};

// One read-back frame, probed in drawing-area units (1280 x 720 here).
class Frame
{
public:
    // Reads the whole window back from the drawer and derives the factor from drawing-area units
    // to window pixels; with a 1280 x 720 area and the 640 x 360 window both scales come to 0.5.
    Frame(Drawer& drawer, const std::string& name) : name(name)
    {
        drawer.readScreenPixels(rgb);
        const TwoFloats* area = drawer.getDrawingAreaSize();
        scaleX = windowWidth / area->x;
        scaleY = windowHeight / area->y;
    }

    // Maps an area point to a window pixel, clamping it to the window so probes on the edge stay
    // in range; e.g. (20, 20) scales to pixel (10, 10).
    Rgb at(float x, float y) const
    {
        int px = std::min(windowWidth - 1, std::max(0, static_cast<int>(x * scaleX)));
        int py = std::min(windowHeight - 1, std::max(0, static_cast<int>(y * scaleY)));
        // Rows come from the bottom.
        size_t i = (static_cast<size_t>(windowHeight - 1 - py) * windowWidth + px) * 3;
        // A read-back shorter than the window gives (-1, -1, -1), which fails every colour test
        // below instead of reading past the buffer.
        if (i + 2 >= rgb.size())
            return {-1, -1, -1};
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    bool white(float x, float y) const
    {
        Rgb c = at(x, y);
        // Near-white only: each channel above 240, so light greys of anti-aliased edges do not
        // count.
        return c.r > 240 && c.g > 240 && c.b > 240;
    }
    bool dark(float x, float y) const
    {
        Rgb c = at(x, y);
        // Each channel under 90, which takes in black text and dark plates but not mid greys.
        return c.r < 90 && c.g < 90 && c.b < 90;
    }
    bool reddish(float x, float y) const
    {
        Rgb c = at(x, y);
        // Strong red with both other channels low, so white (all high) and dark (red low) are both
        // rejected.
        return c.r > 150 && c.g < 130 && c.b < 130;
    }
    bool bluish(float x, float y) const
    {
        Rgb c = at(x, y);
        // Green is not checked, so blue and cyan-like colours both pass as long as red stays under
        // 130.
        return c.b > 150 && c.r < 130;
    }
    // Dark pixels in an area rectangle, sampled on the window's grid.
    int darkCount(float x0, float y0, float x1, float y1) const
    {
        int n = 0;
        // Steps by 1 / scale, i.e. 2 area units here, so each window pixel in the rectangle is
        // tested about once; the rectangle 400..880 by 410..700 gives about 240 x 145 = 34800
        // samples.
        for (float y = y0; y < y1; y += 1.0f / scaleY)
            for (float x = x0; x < x1; x += 1.0f / scaleX)
                n += dark(x, y);
        // Counts samples, not area units, so the thresholds the run compares against depend on the
        // window size.
        return n;
    }

    void save(const std::string& folder) const
    {
        // PNG rows go top-down, so each stored bottom-up row is copied to the mirrored position;
        // rows missing from a short read-back stay zero.
        std::vector<unsigned char> flipped(rgb.size());
        const size_t row = static_cast<size_t>(windowWidth) * 3;
        for (int y = 0; y < windowHeight && (y + 1) * row <= rgb.size(); ++y)
            std::copy(rgb.begin() + static_cast<long>(y * row), rgb.begin() + static_cast<long>((y + 1) * row),
                      flipped.begin() + static_cast<long>((windowHeight - 1 - y) * row));
        // The file is named after the frame's label, so each probe in the run leaves one PNG per
        // label in the folder.
        stbi_write_png((folder + "/" + name + ".png").c_str(), windowWidth, windowHeight, 3, flipped.data(),
                       static_cast<int>(row));
    }

    // Used only as the PNG file name.
    std::string name;

private:
    // Raw RGB bytes from the drawer, three per pixel, bottom row first.
    std::vector<unsigned char> rgb;
    // Replaced in the constructor; 0.5 is what the 1280 x 720 area on the 640 x 360 window gives.
    float scaleX = 0.5f;
    float scaleY = 0.5f;
};

std::string describe(const Rgb& c)
{
    // Formats a sample as "(r, g, b)" for the failure messages of the pixel checks.
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

Sint16 axisValue(float v)
{
    // Clamps to -1..1 before scaling, so a steering value of 3.67 becomes 32767 and -1 becomes
    // -32767; 0.5 gives 16383.
    return static_cast<Sint16>(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
}

// The steps of the run, in order.
enum class Step
{
    // Waits, without probing, until the title screen becomes the current state.
    Loading,
    TitleFirstLook,
    TitleToCount,
    TitleCountToTwo,
    // After the count is set the selection is moved back to the first line so the action press
    // starts a game.
    TitleBackUp,
    TitleConfirm,
    SelectorFirstLook,
    SelectorToBall,
    SelectorLaunch,
    InstructionsLook,
    InstructionsPull,
    // Plays until either side has scored.
    BallPlay,
    BallPause,
    BallPausedLook,
    BallQuit,
    TitleAgain,
    Quit,
    Done
};
}

// The run with the drawer the "drawer" option names.
static void playFirstGame(const std::wstring& drawerName)
{
    TempHome home;
    LogCapture log;
    // The final 0 keeps an audio driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* shotsEnv = std::getenv("KELVARA_E2E_SHOTS");
    const std::string shots = shotsEnv ? shotsEnv : "";

    // Other tests' windows may share the X server and take the focus; the
    // pads must still reach this window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Both pads attached before the application opens its joysticks.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // SDL instance IDs of the two pads; they keep growing within one process, which is why they
    // may not be 0 and 1.
    SDL_JoystickID ids[2];
    for (int i = 0; i < 2; ++i)
    {
        const int device = attachVirtualController(i == 0 ? "Virtual pad one" : "Virtual pad two");
        ASSERT_GE(device, 0) << SDL_GetError();
        ids[i] = SDL_JoystickGetDeviceInstanceID(device);
    }
    // The default bindings expect the pads as joysticks 0 and 1; when this
    // process has made pads before, bind players 1 and 2 to the numbers these
    // got, and players 3 and 4 away from them (their defaults would otherwise
    // read these pads too, and four ready slots are not two players).
    if (ids[0] != 0 || ids[1] != 1)
    {
        // Written into the temporary home before the application starts, so the bindings are in
        // place when it reads its configuration.
        std::filesystem::create_directories(home.configDir() + "/Kelvara Series");
        std::ofstream out(home.configDir() + "/Kelvara Series/keyconfig.txt", std::ios::binary);
        for (int i = 0; i < 4; ++i)
        {
            const std::string p = "P" + std::to_string(i + 1);
            // Players 3 and 4 get ids[1] + 2 and ids[1] + 3; with pads 4 and 5 that is Joy6 and
            // Joy7, numbers that neither pad has.
            const std::string j = "Joy" + std::to_string(i < 2 ? ids[i] : ids[1] + i);
            out << p << "Up " << j << "Up\n" << p << "Down " << j << "Down\n" << p << "Left " << j << "Left\n"
                << p << "Right " << j << "Right\n" << p << "Attract " << j << "LeftTrigger\n" << p << "Repel " << j
                << "RightTrigger\n";
        }
        // The Action and Escape keys are bound to buttons of pad one only.
        out << "Action Joy" << ids[0] << "Button10\nEscape Joy" << ids[0] << "Button5\n";
    }

    SDL2_0Application app;
    std::shared_ptr<Drawer> drawer;
    FrameHooks* hooks = nullptr;
    // The application calls this factory while it initialises; the probing drawer fills hooks
    // there, which is why hooks is dereferenced only after init.
    app.setDrawerFactory([&drawer, &hooks](const std::wstring& name) {
        drawer = makeProbingDrawer(name, hooks);
        return drawer;
    });
    // The window size must match windowWidth and windowHeight, which Frame uses to index the
    // read-back; -d picks the drawer under test.
    CmdLineParams params({L"--window", L"-w", std::to_wstring(windowWidth), L"-h", std::to_wstring(windowHeight),
                          L"-d", drawerName});
    app.init(params);
    ASSERT_FALSE(app.isQuitRequested());
    ASSERT_TRUE(drawer);
    // Both virtual pads must be seen, or the player bindings would not reach two ready players.
    ASSERT_EQ(app.getNumJoysticks(), 2);
    // The shared game data, read later to check the player count and the chosen game.
    auto data = std::dynamic_pointer_cast<KelvaraGlobalData>(app.getGlobalData());
    ASSERT_TRUE(data);

    // The joystick handles of the pads are needed to set their virtual axes and buttons.
    SDL_Joystick* pads[2] = {SDL_JoystickFromInstanceID(ids[0]), SDL_JoystickFromInstanceID(ids[1])};
    ASSERT_NE(pads[0], nullptr);
    ASSERT_NE(pads[1], nullptr);

    Step step = Step::Loading;
    std::vector<std::string> reached;
    // Set at the start of every frame, compared with the current state at its end.
    std::wstring drawnState; // the state whose picture the frame holds
    int framesInStep = 0;
    // Counts completed stick pushes in the current step, to bound the menu loops.
    int moves = 0;
    bool stickOut = false;
    bool pushing = false;
    // Dark-sample count of the goal frame, the baseline for the pause check; -1 until that frame
    // is probed.
    int darkBeforePause = -1;
    // 100 seconds from now; past it the run fails and quits instead of hanging.
    const Uint32 deadline = SDL_GetTicks() + 100000;

    // Moves to a step and records its label; the labels are compared with the expected list after
    // the run.
    auto next = [&](Step s, const char* label) {
        step = s;
        framesInStep = 0;
        moves = 0;
        reached.push_back(label);
    };
    // Values are given as -1..1 and converted by axisValue.
    auto axis = [&](int pad, SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(pads[pad], a, axisValue(v));
    };
    auto button = [&](int pad, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pads[pad], b, down ? SDL_PRESSED : SDL_RELEASED);
    };
    // A short push of player 1's stick: out on one frame, back to rest on the
    // next, so each push moves a menu once.
    auto nudge = [&](SDL_GameControllerAxis a, float v) {
        // Returns false on the frame the stick goes out and true on the release frame, so adding
        // the result to moves counts whole pushes.
        if (!stickOut)
        {
            axis(0, a, v);
            stickOut = true;
            return false;
        }
        axis(0, a, 0.0f);
        stickOut = false;
        return true;
    };
    auto look = [&](const std::string& name) {
        // Reads back the frame just drawn and saves it when a shots folder is set.
        Frame f(*drawer, name);
        if (!shots.empty())
            f.save(shots);
        return f;
    };

    // Remembers which state was current when this frame began drawing.
    hooks->onBeginFrame = [&]() {
        const auto& s = app.getCurrentState();
        drawnState = s ? s->getName() : L"";
    };
    hooks->onEndFrame = [&]() {
        // An ASSERT inside this lambda only returns from it, so the failure is noticed on the next
        // frame and the application is told to quit.
        if (::testing::Test::HasFatalFailure())
        {
            app.quit();
            return;
        }
        if (SDL_GetTicks() > deadline)
        {
            ADD_FAILURE() << "timed out; last step " << (reached.empty() ? "none" : reached.back());
            app.quit();
            return;
        }
        // Incremented before the switch, so the first frame of a step sees 1; the single presses
        // below rely on that.
        ++framesInStep;
        GameState* current = app.getCurrentState().get();
        if (!current)
            return;
        const std::wstring name = current->getName();
        // A frame drawn by a state that has already handed over is not probed.
        const bool settled = drawnState == name;

        switch (step)
        {
        case Step::Loading:
            if (name == L"TitleScreen")
                next(Step::TitleFirstLook, "title");
            break;

        case Step::TitleFirstLook:
            // A few frames in the new state before reading back, and only when this frame was
            // drawn by it.
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = look("1-title");
                EXPECT_TRUE(f.white(20, 20)) << describe(f.at(20, 20));
                EXPECT_TRUE(f.white(1260, 700)) << describe(f.at(1260, 700));
                // The title's dark "SERIES" plate, and the bar's red dot on
                // the first line ("play game").
                EXPECT_TRUE(f.dark(489, 262)) << describe(f.at(489, 262));
                EXPECT_TRUE(f.reddish(377, 456)) << describe(f.at(377, 456));
                EXPECT_FALSE(f.reddish(377, 552));
                // The menu's text under and below the bar.
                EXPECT_GT(f.darkCount(400, 410, 880, 700), 200);
            }
            next(Step::TitleToCount, "title looked at");
            break;

        case Step::TitleToCount:
        {
            auto* title = dynamic_cast<TitleScreen*>(current);
            ASSERT_NE(title, nullptr);
            // Leaves only when the bar is on the count line with the stick back at rest, so no
            // half push carries into the next step.
            if (title->getSelection() == 1 && !stickOut)
            {
                next(Step::TitleCountToTwo, "count line");
                break;
            }
            // A new push starts only after the menu's up/down cooldown has run out; a stick
            // already out is always released.
            if (stickOut || title->getUpDownCooldown() <= 0.0f)
                nudge(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
            break;
        }

        case Step::TitleCountToTwo:
        {
            auto* title = dynamic_cast<TitleScreen*>(current);
            ASSERT_NE(title, nullptr);
            // Probes only after the count is 2 and the stick has returned to rest.
            if (title->getPlayerCount() == 2 && !stickOut)
            {
                if (framesInStep < 3 || !settled)
                    break;
                Frame f = look("2-title-two-players");
                EXPECT_TRUE(f.reddish(377, 552)) << "the bar on the count line " << describe(f.at(377, 552));
                EXPECT_FALSE(f.reddish(377, 456));
                next(Step::TitleBackUp, "two players");
                break;
            }
            // Four pushes without reaching 2 would mean the count does not change as expected.
            ASSERT_LT(moves, 4) << "the count does not reach 2";
            if (stickOut || title->getLeftRightCooldown() <= 0.0f)
                moves += nudge(SDL_CONTROLLER_AXIS_LEFTX, 1.0f); // 4 -> 2 wraps
            break;
        }

        case Step::TitleBackUp:
        {
            auto* title = dynamic_cast<TitleScreen*>(current);
            ASSERT_NE(title, nullptr);
            // Selection 0 is the play game line that the bar sat on in the first look.
            if (title->getSelection() == 0 && !stickOut)
            {
                next(Step::TitleConfirm, "play game line");
                break;
            }
            if (stickOut || title->getUpDownCooldown() <= 0.0f)
                nudge(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
            break;
        }

        case Step::TitleConfirm:
            // The press on the first frame is held until the selector appears, then released so it
            // does not act on the selector.
            if (name == L"GameSelector")
            {
                button(0, SDL_CONTROLLER_BUTTON_A, false);
                // The count chosen on the title screen must have reached the shared data.
                EXPECT_EQ(data->numPlayers, 2);
                next(Step::SelectorFirstLook, "selector");
            }
            else if (framesInStep == 1)
                button(0, SDL_CONTROLLER_BUTTON_A, true); // "Action"
            break;

        case Step::SelectorFirstLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = look("3-selector-series");
                // The series entry: no left arrow, the right one dark.
                EXPECT_TRUE(f.white(88, 354)) << describe(f.at(88, 354));
                EXPECT_TRUE(f.dark(1192, 354)) << describe(f.at(1192, 354));
                EXPECT_TRUE(f.white(20, 20));
            }
            next(Step::SelectorToBall, "selector looked at");
            break;

        case Step::SelectorToBall:
        {
            auto* selector = dynamic_cast<GameSelector*>(current);
            ASSERT_NE(selector, nullptr);
            // Index 3 is taken as the Ball entry; the probe below checks its arrows and picture.
            if (selector->getSelection() == 3 && !stickOut)
            {
                if (framesInStep < 3 || !settled)
                    break;
                Frame f = look("4-selector-ball");
                EXPECT_TRUE(f.dark(88, 354)) << "left arrow " << describe(f.at(88, 354));
                EXPECT_TRUE(f.dark(1192, 354)) << "right arrow " << describe(f.at(1192, 354));
                // The title shot fills the middle, white around it.
                EXPECT_FALSE(f.white(640, 360)) << describe(f.at(640, 360));
                EXPECT_TRUE(f.white(400, 360)) << describe(f.at(400, 360));
                EXPECT_TRUE(f.white(880, 360)) << describe(f.at(880, 360));
                next(Step::SelectorLaunch, "ball entry");
                break;
            }
            // More than five pushes without reaching index 3 fails the run.
            ASSERT_LT(moves, 6);
            if (stickOut || selector->getCooldown() <= 0.0f)
                moves += nudge(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
            break;
        }

        case Step::SelectorLaunch:
            // As with the title, pad two's press is held until the next state shows and then
            // released.
            if (name == L"Instructions")
            {
                button(1, SDL_CONTROLLER_BUTTON_A, false);
                // The selector must have stored which game to run and where to return after it.
                EXPECT_EQ(data->nextGame, L"KelvaraBallState");
                EXPECT_EQ(data->returnState, L"TitleScreen");
                next(Step::InstructionsLook, "instructions");
            }
            else if (framesInStep == 1)
                button(1, SDL_CONTROLLER_BUTTON_A, true); // player 2's pad launches too
            break;

        case Step::InstructionsLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = look("5-instructions");
                // Pieces of players 1 and 2 at the bottom, none for 3 and 4.
                EXPECT_TRUE(f.reddish(112 + 20, 656)) << describe(f.at(132, 656));
                EXPECT_TRUE(f.bluish(485 + 20, 656)) << describe(f.at(505, 656));
                EXPECT_TRUE(f.white(859 + 20, 656)) << describe(f.at(879, 656));
                EXPECT_TRUE(f.white(1232 + 20, 656));
                // The Ball title shot at the top left, the rules in black text
                // below the controls picture.
                EXPECT_FALSE(f.white(64 + 205, 12 + 291));
                EXPECT_GT(f.darkCount(566, 419, 1248, 560), 100);
            }
            next(Step::InstructionsPull, "instructions looked at");
            break;

        case Step::InstructionsPull:
        {
            // Once the game has started, both triggers go back to -1 so they are not held into the
            // match.
            if (name == L"KelvaraBallState")
            {
                axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1.0f);
                axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1.0f);
                next(Step::BallPlay, "ball game");
                break;
            }
            auto* screen = dynamic_cast<Instructions*>(current);
            ASSERT_NE(screen, nullptr);
            // Both triggers once the screen takes input.
            if (screen->getInputDelay() == 0)
            {
                axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
                axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
            }
            break;
        }

        case Step::BallPlay:
        {
            auto* ball = dynamic_cast<KelvaraBallState*>(current);
            ASSERT_NE(ball, nullptr);
            // One probe on the tenth frame of the match, 20 units right of each player's position.
            if (framesInStep == 10 && settled)
            {
                Frame f = look("6-ball-match");
                const auto& p1 = *ball->getPlayers()[0];
                const auto& p2 = *ball->getPlayers()[1];
                EXPECT_TRUE(f.reddish(p1.position.x + 20, p1.position.y)) << describe(f.at(p1.position.x + 20, p1.position.y));
                EXPECT_TRUE(f.bluish(p2.position.x + 20, p2.position.y)) << describe(f.at(p2.position.x + 20, p2.position.y));
            }
            // The first goal by either side ends the match part; the stick is centred and the push
            // released before pausing.
            if (ball->getLeftGoals() + ball->getRightGoals() > 0)
            {
                axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
                axis(0, SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
                axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -1.0f);
                next(Step::BallPause, "goal");
                break;
            }
            // Player 1 walks behind the ball and pushes it to the right while
            // it has the energy.
            const auto& p1 = *ball->getPlayers()[0];
            const auto& b = *ball->getBalls()[0];
            // Steers toward a point 90 units left of the ball, full tilt beyond 30 units; ball x
            // 600 and player x 400 give (600 - 90 - 400) / 30 = 3.67, clamped to 1.
            axis(0, SDL_CONTROLLER_AXIS_LEFTX, (b.position.x - 90.0f - p1.position.x) / 30.0f);
            axis(0, SDL_CONTROLLER_AXIS_LEFTY, (b.position.y - p1.position.y) / 30.0f);
            const float dx = b.position.x - p1.position.x;
            const float dy = b.position.y - p1.position.y;
            // Pushes only when the ball is 40 to 300 units to the right, within 40 units
            // vertically, and the player has energy left.
            const bool wantPush = dx > 40.0f && std::fabs(dy) < 40.0f && dx < 300.0f && p1.energy > 0.05f;
            // The trigger is set only when the wish changes, so a held push is not re-sent every
            // frame.
            if (wantPush != pushing)
            {
                axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, wantPush ? 1.0f : -1.0f);
                pushing = wantPush;
            }
            break;
        }

        case Step::BallPause:
        {
            auto* ball = dynamic_cast<KelvaraBallState*>(current);
            ASSERT_NE(ball, nullptr);
            // The baseline is read on frame 3, before the Back press on frame 5 pauses the game.
            if (framesInStep == 3 && settled)
            {
                Frame f = look("7-ball-goal");
                darkBeforePause = f.darkCount(400, 280, 880, 440);
            }
            // Back is released once the game reports paused, so the held button does not act
            // again.
            if (ball->isPaused())
            {
                button(0, SDL_CONTROLLER_BUTTON_BACK, false);
                next(Step::BallPausedLook, "paused");
            }
            else if (framesInStep == 5)
                button(0, SDL_CONTROLLER_BUTTON_BACK, true); // "Escape"
            break;
        }

        case Step::BallPausedLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = look("8-ball-paused");
                // "paused" in large black letters across the middle.
                EXPECT_GT(f.darkCount(400, 280, 880, 440), darkBeforePause + 300);
                auto* ball = dynamic_cast<KelvaraBallState*>(current);
                ASSERT_NE(ball, nullptr);
                EXPECT_TRUE(ball->isPaused());
            }
            next(Step::BallQuit, "paused looked at");
            break;

        case Step::BallQuit:
            // Pad two's A is pressed on the first frame and released once the title screen is
            // back.
            if (name == L"TitleScreen")
            {
                button(1, SDL_CONTROLLER_BUTTON_A, false);
                next(Step::TitleAgain, "title again");
            }
            else if (framesInStep == 1)
                button(1, SDL_CONTROLLER_BUTTON_A, true); // any other button quits a paused game
            break;

        case Step::TitleAgain:
            if (framesInStep < 3 || !settled)
                break;
            {
                auto* title = dynamic_cast<TitleScreen*>(current);
                ASSERT_NE(title, nullptr);
                // Going through a game and back must keep the player count set earlier.
                EXPECT_EQ(title->getPlayerCount(), 2) << "the count chosen before";
                Frame f = look("9-title-again");
                EXPECT_TRUE(f.dark(489, 262));
                EXPECT_TRUE(f.reddish(377, 456));
                EXPECT_TRUE(f.white(20, 20));
            }
            next(Step::Quit, "quit");
            break;

        case Step::Quit:
            // After this press the application quits and run returns; the step stays Quit.
            if (framesInStep == 1)
                button(0, SDL_CONTROLLER_BUTTON_BACK, true); // "Escape" on the title quits
            break;

        case Step::Done:
            break;
        }
    };

    // Returns once a quit is requested, either by the Quit step, a fatal failure or the deadline.
    app.run();
    const std::vector<std::string> expected = {"title",
                                               "title looked at",
                                               "count line",
                                               "two players",
                                               "play game line",
                                               "selector",
                                               "selector looked at",
                                               "ball entry",
                                               "instructions",
                                               "instructions looked at",
                                               "ball game",
                                               "goal",
                                               "paused",
                                               "paused looked at",
                                               "title again",
                                               "quit"};
    EXPECT_EQ(reached, expected);
    // The run must end in the Quit step, not stopped early by the deadline or a failure.
    EXPECT_EQ(step, Step::Quit);
    EXPECT_TRUE(app.isQuitRequested());
    // The log must show the Ball state was created by the application.
    EXPECT_TRUE(log.contains(L"SDL2_0Application: New state created: KelvaraBallState"));
    // Cleared because the lambdas capture locals of this function by reference, which go out of
    // scope on return.
    hooks->onBeginFrame = nullptr;
    hooks->onEndFrame = nullptr;
}

TEST(FirstGameEndToEnd, TwoPadsFromTheTitleThroughABallMatchAndBack)
{
    // The same run played on the shader drawer; the second test uses the fixed-function one.
    playFirstGame(L"GLESDrawer");
}

TEST(FirstGameEndToEnd, TheSameRunOnTheFixedFunctionDrawer)
{
    playFirstGame(L"GLImmediateDrawer");
}
