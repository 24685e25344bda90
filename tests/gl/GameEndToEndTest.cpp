// The whole game in-process under Xvfb, as two players with pads would play
// it, once for each game of the table below (the campaign among them): the
// loading screen, the title screen set to two players, the selector stepped
// to the game's entry, the instructions screen left by both triggers, the
// game played until its row says it has seen enough (Ball: the first goal),
// pause, back to the title screen, quit. Two virtual pads stand in for the controllers; the screens are
// checked by probing pixels read back from the drawer (the shader drawer, or
// the one a row asks for with the "drawer" option). A second test
// opens the series from the selector's first entry and follows it to its
// first game's instructions.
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
#include <ostream>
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
#include "src/games/collect/KelvaraCollectState.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/race/KelvaraRaceState.h"
#include "src/games/scramble/KelvaraScrambleState.h"
#include "src/games/fight/KelvaraFightState.h"
#include "src/games/sumo/KelvaraSumoState.h"
#include "src/games/swarm/KelvaraSwarmState.h"
#include "src/shell/GameCatalogue.h"
#include "src/shell/MetaSeriesState.h"
#include "src/shell/solar/MetaSolarState.h"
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
    Frame(Drawer& drawer, const std::string& name) : name(name)
    {
        drawer.readScreenPixels(rgb);
        const TwoFloats* area = drawer.getDrawingAreaSize();
        scaleX = windowWidth / area->x;
        scaleY = windowHeight / area->y;
    }

    Rgb at(float x, float y) const
    {
        int px = std::min(windowWidth - 1, std::max(0, static_cast<int>(x * scaleX)));
        int py = std::min(windowHeight - 1, std::max(0, static_cast<int>(y * scaleY)));
        // Rows come from the bottom.
        size_t i = (static_cast<size_t>(windowHeight - 1 - py) * windowWidth + px) * 3;
        if (i + 2 >= rgb.size())
            return {-1, -1, -1};
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    bool white(float x, float y) const
    {
        Rgb c = at(x, y);
        return c.r > 240 && c.g > 240 && c.b > 240;
    }
    bool dark(float x, float y) const
    {
        Rgb c = at(x, y);
        return c.r < 90 && c.g < 90 && c.b < 90;
    }
    bool reddish(float x, float y) const
    {
        Rgb c = at(x, y);
        return c.r > 150 && c.g < 130 && c.b < 130;
    }
    bool bluish(float x, float y) const
    {
        Rgb c = at(x, y);
        return c.b > 150 && c.r < 130;
    }
    // The Sun's oranges and yellows.
    bool sunny(float x, float y) const
    {
        Rgb c = at(x, y);
        return c.r > 200 && c.g > 100 && c.b < 140;
    }
    // Dark pixels in an area rectangle, sampled on the window's grid.
    int darkCount(float x0, float y0, float x1, float y1) const
    {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f / scaleY)
            for (float x = x0; x < x1; x += 1.0f / scaleX)
                n += dark(x, y);
        return n;
    }

    void save(const std::string& folder) const
    {
        std::vector<unsigned char> flipped(rgb.size());
        const size_t row = static_cast<size_t>(windowWidth) * 3;
        for (int y = 0; y < windowHeight && (y + 1) * row <= rgb.size(); ++y)
            std::copy(rgb.begin() + static_cast<long>(y * row), rgb.begin() + static_cast<long>((y + 1) * row),
                      flipped.begin() + static_cast<long>((windowHeight - 1 - y) * row));
        stbi_write_png((folder + "/" + name + ".png").c_str(), windowWidth, windowHeight, 3, flipped.data(),
                       static_cast<int>(row));
    }

    std::string name;

private:
    std::vector<unsigned char> rgb;
    float scaleX = 0.5f;
    float scaleY = 0.5f;
};

std::string describe(const Rgb& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

Sint16 axisValue(float v)
{
    return static_cast<Sint16>(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
}

// Player 1's and 2's virtual pads, for a game row to play with.
struct Pads
{
    SDL_Joystick* pads[2];
    void axis(int pad, SDL_GameControllerAxis a, float v) const
    {
        SDL_JoystickSetVirtualAxis(pads[pad], a, axisValue(v));
    }
    void button(int pad, SDL_GameControllerButton b, bool down) const
    {
        SDL_JoystickSetVirtualButton(pads[pad], b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // Sticks centred and triggers released.
    void rest() const
    {
        for (int pad = 0; pad < 2; ++pad)
        {
            axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
            axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
            axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1.0f);
            axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -1.0f);
        }
    }
};

// The real program with two virtual pads as players 1 and 2, in a small
// window, and the bookkeeping of a run through its screens: after every
// finished frame the test's step function sees the current state and whether
// the frame shows it.
class PadSession
{
public:
    // Attaches the pads, binds them when needed, starts the program with the
    // "drawer" option drawerName. A fatal failure in here ends the test (check
    // HasFatalFailure).
    void start(const std::wstring& drawerName = L"GLESDrawer")
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const char* shotsEnv = std::getenv("KELVARA_E2E_SHOTS");
        shots = shotsEnv ? shotsEnv : "";

        // Other tests' windows may share the X server and take the focus; the
        // pads must still reach this window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Both pads attached before the application opens its joysticks.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_JoystickID ids[2];
        for (int i = 0; i < 2; ++i)
        {
            const int device = attachVirtualController(i == 0 ? "Virtual pad one" : "Virtual pad two");
            ASSERT_GE(device, 0) << SDL_GetError();
            ids[i] = SDL_JoystickGetDeviceInstanceID(device);
        }
        // The default bindings expect the pads as joysticks 0 and 1; when this
        // process has made pads before, bind players 1 and 2 to the numbers
        // these got, and players 3 and 4 away from them (their defaults would
        // otherwise read these pads too, and four ready slots are not two
        // players).
        if (ids[0] != 0 || ids[1] != 1)
        {
            std::filesystem::create_directories(home.configDir() + "/Kelvara Series");
            std::ofstream out(home.configDir() + "/Kelvara Series/keyconfig.txt", std::ios::binary);
            for (int i = 0; i < 4; ++i)
            {
                const std::string p = "P" + std::to_string(i + 1);
                const std::string j = "Joy" + std::to_string(i < 2 ? ids[i] : ids[1] + i);
                out << p << "Up " << j << "Up\n" << p << "Down " << j << "Down\n" << p << "Left " << j << "Left\n"
                    << p << "Right " << j << "Right\n" << p << "Attract " << j << "LeftTrigger\n" << p << "Repel "
                    << j << "RightTrigger\n";
            }
            out << "Action Joy" << ids[0] << "Button10\nEscape Joy" << ids[0] << "Button5\n";
        }

        // Made after the bindings file: the application reads it when made.
        app = std::make_unique<SDL2_0Application>();
        app->setDrawerFactory([this](const std::wstring& name) {
            drawer = makeProbingDrawer(name, hooks);
            return drawer;
        });
        CmdLineParams params({L"--window", L"-w", std::to_wstring(windowWidth), L"-h", std::to_wstring(windowHeight),
                              L"-d", drawerName});
        app->init(params);
        ASSERT_FALSE(app->isQuitRequested());
        ASSERT_TRUE(drawer);
        ASSERT_EQ(app->getNumJoysticks(), 2);
        data = std::dynamic_pointer_cast<KelvaraGlobalData>(app->getGlobalData());
        ASSERT_TRUE(data);
        pads.pads[0] = SDL_JoystickFromInstanceID(ids[0]);
        pads.pads[1] = SDL_JoystickFromInstanceID(ids[1]);
        ASSERT_NE(pads.pads[0], nullptr);
        ASSERT_NE(pads.pads[1], nullptr);
    }

    // Runs the program until it quits; onFrame is called after every frame
    // that has a current state, with settled false while the frame still
    // holds the picture of a state that has since handed over. A fatal
    // failure or 100 seconds end the run.
    void run(const std::function<void(GameState* current, const std::wstring& name, bool settled)>& onFrame)
    {
        const Uint32 deadline = SDL_GetTicks() + 100000;
        std::wstring drawnState; // the state whose picture the frame holds
        hooks->onBeginFrame = [&]() {
            const auto& state = app->getCurrentState();
            drawnState = state ? state->getName() : L"";
        };
        hooks->onEndFrame = [&]() {
            if (::testing::Test::HasFatalFailure())
            {
                app->quit();
                return;
            }
            if (SDL_GetTicks() > deadline)
            {
                ADD_FAILURE() << "timed out; last step " << (reached.empty() ? "none" : reached.back());
                app->quit();
                return;
            }
            ++framesInStep;
            GameState* current = app->getCurrentState().get();
            if (!current)
                return;
            const std::wstring name = current->getName();
            onFrame(current, name, drawnState == name);
        };
        app->run();
        hooks->onBeginFrame = nullptr;
        hooks->onEndFrame = nullptr;
    }

    // A step reached: its label is kept, the frame count starts again.
    void reach(const char* label)
    {
        framesInStep = 0;
        reached.push_back(label);
    }

    // The frame on screen, also saved under KELVARA_E2E_SHOTS when set.
    // The shader drawer must show the same picture whether it gathers its
    // sprites or draws each at once.
    Frame look(const std::string& name) const
    {
        Frame f(*drawer, name);
        if (!shots.empty())
            f.save(shots);
        if (const auto& state = app->getCurrentState())
        {
            EXPECT_EQ(pixelsDifferingGatheredOrNot(*state), 0) << name;
        }
        return f;
    }

    // Draws the state's picture again with the shader drawer's sprites
    // gathered and with each drawn at once (around the frame hooks): the
    // number of pixels in which the two differ; 0 for the other drawer.
    int pixelsDifferingGatheredOrNot(GameState& state) const
    {
        auto* gles = dynamic_cast<GLESDrawer*>(drawer.get());
        if (!gles)
            return 0;
        std::vector<unsigned char> rgb[2];
        for (int gathered = 0; gathered < 2; ++gathered)
        {
            gles->setSpriteBatching(gathered == 1);
            gles->GLESDrawer::beginFrame();
            state.draw(drawer, 1.0f);
            gles->readScreenPixels(rgb[gathered]);
            gles->GLESDrawer::endFrame();
        }
        gles->setSpriteBatching(true);
        if (rgb[0].size() != rgb[1].size())
            return -1;
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb[0].size(); i += 3)
            n += rgb[0][i] != rgb[1][i] || rgb[0][i + 1] != rgb[1][i + 1] || rgb[0][i + 2] != rgb[1][i + 2];
        return n;
    }

    TempHome home;
    LogCapture log;
    std::unique_ptr<SDL2_0Application> app;
    std::shared_ptr<Drawer> drawer;
    FrameHooks* hooks = nullptr;
    std::shared_ptr<KelvaraGlobalData> data;
    Pads pads{{nullptr, nullptr}};
    std::vector<std::string> reached;
    int framesInStep = 0;

private:
    std::string shots;
};

// A game's title shot with its top left corner at (x, y): the game's name in
// large dark letters across the foot of the picture (each shot is 410 wide,
// its height is the catalogue's).
void probeTitleShot(const Frame& f, float x, float y, const std::wstring& game)
{
    const float foot = y + GameCatalogue::find(game).titleShotHeight;
    EXPECT_GT(f.darkCount(x + 40, foot - 110, x + 370, foot - 32), 150) << "the name on the title shot";
    // Above the picture: the screen's white.
    EXPECT_TRUE(f.white(x + 205, y - 6)) << describe(f.at(x + 205, y - 6));
}

// The instructions screen of a game for two players: the pieces of players 1
// and 2 at the bottom, none for 3 and 4, the game's title shot at the top
// left and the rules in black text below the controls picture.
void probeInstructions(const Frame& f, const std::wstring& game)
{
    EXPECT_TRUE(f.reddish(112 + 20, 656)) << describe(f.at(132, 656));
    EXPECT_TRUE(f.bluish(485 + 20, 656)) << describe(f.at(505, 656));
    EXPECT_TRUE(f.white(859 + 20, 656)) << describe(f.at(879, 656));
    EXPECT_TRUE(f.white(1232 + 20, 656));
    probeTitleShot(f, 64, 12, game);
    EXPECT_GT(f.darkCount(566, 419, 1248, 560), 100);
}

// One game reached from the selector and played a little.
struct GameRow
{
    const char* label;
    int selectorEntry;
    const wchar_t* state;
    // Called on every frame of the game; true once the game has been played
    // enough. frame counts from 1.
    std::function<bool(GameState& game, const Pads& pads, int frame)> play;
    // Called once on the probeFrame-th frame of the game with its picture.
    std::function<void(const Frame& frame, GameState& game)> probe;
    // The "drawer" option the program starts with.
    const wchar_t* drawer = L"GLESDrawer";
    int probeFrame = 10;
    // When set, called with the picture of the frame on which play says the
    // game has been played enough.
    std::function<void(const Frame& frame, GameState& game)> lastProbe = nullptr;
};

// Whether the game (a mini-game or the campaign) stands paused; a state of
// any other kind fails the test.
bool pausedNow(GameState& game)
{
    if (auto* mini = dynamic_cast<KelvaraGameState*>(&game))
        return mini->isPaused();
    if (auto* campaign = dynamic_cast<MetaSolarState*>(&game))
        return campaign->isPaused();
    ADD_FAILURE() << "not a game: " << std::string(game.getName().begin(), game.getName().end());
    return false;
}

// Names a row by its label in test output.
void PrintTo(const GameRow& row, std::ostream* os)
{
    *os << row.label;
}

// Ball: player 1 walks behind the ball and pushes it to the right while it
// has the energy, until the first goal.
bool playBallToAGoal(GameState& game, const Pads& pads, int)
{
    auto* ball = dynamic_cast<KelvaraBallState*>(&game);
    EXPECT_NE(ball, nullptr);
    if (!ball)
        return true;
    if (ball->getLeftGoals() + ball->getRightGoals() > 0)
        return true;
    const auto& p1 = *ball->getPlayers()[0];
    const auto& b = *ball->getBalls()[0];
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTX, (b.position.x - 90.0f - p1.position.x) / 30.0f);
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTY, (b.position.y - p1.position.y) / 30.0f);
    const float dx = b.position.x - p1.position.x;
    const float dy = b.position.y - p1.position.y;
    const bool wantPush = dx > 40.0f && std::fabs(dy) < 40.0f && dx < 300.0f && p1.energy > 0.05f;
    pads.axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, wantPush ? 1.0f : -1.0f);
    return false;
}

void probeBall(const Frame& f, GameState& game)
{
    auto* ball = dynamic_cast<KelvaraBallState*>(&game);
    ASSERT_NE(ball, nullptr);
    const auto& p1 = *ball->getPlayers()[0];
    const auto& p2 = *ball->getPlayers()[1];
    EXPECT_TRUE(f.reddish(p1.position.x + 20, p1.position.y)) << describe(f.at(p1.position.x + 20, p1.position.y));
    EXPECT_TRUE(f.bluish(p2.position.x + 20, p2.position.y)) << describe(f.at(p2.position.x + 20, p2.position.y));
}

// A world point where the camera draws it, in drawing-area units.
TwoFloats onScreen(const ViewFitting& camera, const TwoFloats& world)
{
    ViewFitting::View view = camera.fit(TwoFloats(1280.0f, 720.0f));
    return TwoFloats((world.x - view.origin.x) * view.scale, (world.y - view.origin.y) * view.scale);
}

// Race: through the count-down, then player 1 runs right until it has
// covered 100 units.
bool playRaceOffTheLine(GameState& game, const Pads& pads, int)
{
    auto* race = dynamic_cast<KelvaraRaceState*>(&game);
    EXPECT_NE(race, nullptr);
    if (!race)
        return true;
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    return race->getCountdown() < 0 && race->getPlayers()[0]->position.x > -28.0f;
}

// During "3": the pieces at the start, the first anchor, black beyond the
// course's band.
void probeRace(const Frame& f, GameState& game)
{
    auto* race = dynamic_cast<KelvaraRaceState*>(&game);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->getCountdown(), 3);
    const TwoFloats p1 = onScreen(race->getCamera(), race->getPlayers()[0]->position);
    const TwoFloats p2 = onScreen(race->getCamera(), race->getPlayers()[1]->position);
    EXPECT_EQ(p1, TwoFloats(512.0f, 192.0f)); // one drawing area round the origin
    EXPECT_TRUE(f.reddish(p1.x + 20, p1.y)) << describe(f.at(p1.x + 20, p1.y));
    EXPECT_TRUE(f.bluish(p2.x + 20, p2.y)) << describe(f.at(p2.x + 20, p2.y));
    const TwoFloats anchor = onScreen(race->getCamera(), race->getAnchors()[0]);
    // Its dark hub, beside the white dot in the middle.
    EXPECT_TRUE(f.dark(anchor.x + 9, anchor.y)) << "the anchor's hub " << describe(f.at(anchor.x + 9, anchor.y));
    EXPECT_TRUE(f.dark(20, 20)) << describe(f.at(20, 20));
    EXPECT_TRUE(f.dark(20, 700)) << describe(f.at(20, 700));
    EXPECT_TRUE(f.white(200, 360)) << describe(f.at(200, 360));
}

// Scramble: player 1 heads for the star until, past the start stun, it has
// covered 100 units.
bool playScrambleTowardsTheStar(GameState& game, const Pads& pads, int)
{
    auto* scramble = dynamic_cast<KelvaraScrambleState*>(&game);
    EXPECT_NE(scramble, nullptr);
    if (!scramble)
        return true;
    const auto& p1 = *scramble->getPlayers()[0];
    const TwoFloats to = (scramble->getStar() - p1.position).normalised();
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTX, to.x);
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTY, to.y);
    const TwoFloats moved = p1.position - p1.startPosition;
    return moved.x * moved.x + moved.y * moved.y > 100.0f * 100.0f;
}

// The pieces on their start circle, white round the origin, and the star,
// far out of view, marked at the view's edge.
void probeScramble(const Frame& f, GameState& game)
{
    auto* scramble = dynamic_cast<KelvaraScrambleState*>(&game);
    ASSERT_NE(scramble, nullptr);
    const ViewFitting& camera = scramble->getCamera();
    const TwoFloats p1 = onScreen(camera, scramble->getPlayers()[0]->position);
    const TwoFloats p2 = onScreen(camera, scramble->getPlayers()[1]->position);
    EXPECT_TRUE(f.reddish(p1.x + 20, p1.y)) << describe(f.at(p1.x + 20, p1.y));
    EXPECT_TRUE(f.bluish(p2.x + 20, p2.y)) << describe(f.at(p2.x + 20, p2.y));
    const TwoFloats origin = onScreen(camera, TwoFloats(0.0f, 0.0f));
    EXPECT_TRUE(f.white(origin.x, origin.y)) << describe(f.at(origin.x, origin.y));
    ViewFitting::View view = camera.fit(TwoFloats(1280.0f, 720.0f));
    ASSERT_FALSE(view.contains(scramble->getStar(), 40.0f));
    // The marker's upper ray: pale yellow, where white would be without it.
    const TwoFloats marker = view.clampInside(scramble->getStar(), 24.0f);
    const TwoFloats ray = onScreen(camera, TwoFloats(marker.x, marker.y - 14.0f));
    const Rgb c = f.at(ray.x, ray.y);
    EXPECT_TRUE(c.r > 200 && c.g > 170 && c.r - c.b > 40) << "star marker " << describe(c);
}

// Fight: player 1 walks at the ball and pushes it away once it is near,
// until the ball has moved off the centre.
bool playFightAPush(GameState& game, const Pads& pads, int)
{
    auto* fight = dynamic_cast<KelvaraFightState*>(&game);
    EXPECT_NE(fight, nullptr);
    if (!fight)
        return true;
    const auto& p1 = *fight->getPlayers()[0];
    const auto& b = *fight->getBalls()[0];
    const float fromCentreX = b.position.x - 640.0f;
    const float fromCentreY = b.position.y - 360.0f;
    if (std::sqrt(fromCentreX * fromCentreX + fromCentreY * fromCentreY) > 30.0f)
        return true;
    const float dx = b.position.x - p1.position.x;
    const float dy = b.position.y - p1.position.y;
    const bool near = std::sqrt(dx * dx + dy * dy) < 250.0f;
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTX, near ? 0.0f : dx / 100.0f);
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTY, near ? 0.0f : dy / 100.0f);
    pads.axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, near ? 1.0f : -1.0f);
    return false;
}

// The white field, the ball in the middle, each piece in its corner with its
// three red hearts under it.
void probeFight(const Frame& f, GameState& game)
{
    auto* fight = dynamic_cast<KelvaraFightState*>(&game);
    ASSERT_NE(fight, nullptr);
    const auto& p1 = *fight->getPlayers()[0];
    const auto& p2 = *fight->getPlayers()[1];
    EXPECT_TRUE(f.white(20, 360)) << "no arena bars " << describe(f.at(20, 360));
    EXPECT_TRUE(f.white(640, 600)) << describe(f.at(640, 600));
    const auto& b = *fight->getBalls()[0];
    EXPECT_TRUE(f.dark(b.position.x, b.position.y)) << "the ball " << describe(f.at(b.position.x, b.position.y));
    EXPECT_TRUE(f.reddish(p1.position.x + 20, p1.position.y)) << describe(f.at(p1.position.x + 20, p1.position.y));
    EXPECT_TRUE(f.bluish(p2.position.x + 20, p2.position.y)) << describe(f.at(p2.position.x + 20, p2.position.y));
    for (const auto* p : {&p1, &p2})
        for (float dx : {-20.0f, 0.0f, 20.0f})
            EXPECT_TRUE(f.reddish(p->position.x + dx, p->position.y + 44.0f))
                << "a heart " << describe(f.at(p->position.x + dx, p->position.y + 44.0f));
}

// Sumo: player 1 walks towards player 2 and, once close, holds the repel
// trigger, until player 2 is pushed out and player 1 has won the round.
bool playSumoToARoundWin(GameState& game, const Pads& pads, int)
{
    auto* sumo = dynamic_cast<KelvaraSumoState*>(&game);
    EXPECT_NE(sumo, nullptr);
    if (!sumo)
        return true;
    const auto& p1 = *sumo->getPlayers()[0];
    const auto& p2 = *sumo->getPlayers()[1];
    if (p1.roundWins > 0 || p2.roundWins > 0)
    {
        EXPECT_EQ(p1.roundWins, 1);
        EXPECT_TRUE(p2.out);
        return true;
    }
    const float dx = p2.position.x - p1.position.x;
    const float dy = p2.position.y - p1.position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const bool walk = length > 250.0f;
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTX, walk ? dx / length : 0.0f);
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTY, walk ? dy / length : 0.0f);
    pads.axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    return false;
}

void probeSumo(const Frame& f, GameState& game)
{
    auto* sumo = dynamic_cast<KelvaraSumoState*>(&game);
    ASSERT_NE(sumo, nullptr);
    // The ring's outline (radius 320 round the centre) at its bottom, top,
    // left and right, white inside and outside it.
    EXPECT_GT(f.darkCount(630, 672, 650, 688), 0);
    EXPECT_GT(f.darkCount(630, 32, 650, 48), 0);
    EXPECT_GT(f.darkCount(312, 350, 328, 370), 0);
    EXPECT_GT(f.darkCount(952, 350, 968, 370), 0);
    EXPECT_TRUE(f.white(640, 360)) << describe(f.at(640, 360));
    EXPECT_TRUE(f.white(640, 600)) << describe(f.at(640, 600));
    EXPECT_TRUE(f.white(100, 100)) << describe(f.at(100, 100));
    // Player 1's red piece on the right of the centre, player 2's blue one on
    // the left.
    const auto& p1 = *sumo->getPlayers()[0];
    const auto& p2 = *sumo->getPlayers()[1];
    EXPECT_GT(p1.position.x, 640.0f);
    EXPECT_LT(p2.position.x, 640.0f);
    EXPECT_TRUE(f.reddish(p1.position.x + 20, p1.position.y)) << describe(f.at(p1.position.x + 20, p1.position.y));
    EXPECT_TRUE(f.bluish(p2.position.x + 20, p2.position.y)) << describe(f.at(p2.position.x + 20, p2.position.y));
}

// Steers a pad's stick towards a point, full tilt until close.
void steer(const Pads& pads, int pad, const TwoFloats& from, const TwoFloats& to)
{
    pads.axis(pad, SDL_CONTROLLER_AXIS_LEFTX, (to.x - from.x) / 30.0f);
    pads.axis(pad, SDL_CONTROLLER_AXIS_LEFTY, (to.y - from.y) / 30.0f);
}

// Collect: once the round runs (input is dropped before), player 2 walks up
// to its bin's mouth and pulls, until a ball is in its bin.
bool playCollectToABinnedBall(GameState& game, const Pads& pads, int)
{
    auto* collect = dynamic_cast<KelvaraCollectState*>(&game);
    EXPECT_NE(collect, nullptr);
    if (!collect)
        return true;
    if (collect->getRoundScore(1) > 0)
    {
        EXPECT_EQ(collect->getRoundScore(0), 0);
        return true;
    }
    if (collect->getStartPause() != 0)
        return false;
    steer(pads, 1, collect->getPlayers()[1]->position, TwoFloats(992.0f, 150.0f));
    pads.axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    return false;
}

void probeCollect(const Frame& f, GameState& game)
{
    auto* collect = dynamic_cast<KelvaraCollectState*>(&game);
    ASSERT_NE(collect, nullptr);
    EXPECT_NE(collect->getStartPause(), 0); // still before the round
    // The black side bars, the white field between them.
    EXPECT_TRUE(f.dark(128, 500)) << describe(f.at(128, 500));
    EXPECT_TRUE(f.dark(1152, 500)) << describe(f.at(1152, 500));
    EXPECT_TRUE(f.white(400, 500)) << describe(f.at(400, 500));
    EXPECT_TRUE(f.white(880, 500)) << describe(f.at(880, 500));
    // Player 1's red piece and player 2's blue one at their starts.
    EXPECT_TRUE(f.reddish(384 + 20, 128)) << describe(f.at(404, 128));
    EXPECT_TRUE(f.bluish(896 + 20, 128)) << describe(f.at(916, 128));
    // The round clock in black at the top of the field, its text standing
    // on the line y = 96.
    EXPECT_GT(f.darkCount(600, 50, 680, 96), 20);
}

// Swarm: once the round runs, player 1 walks close to its own totem and
// pulls, until the swarm has hit the totem.
bool playSwarmToATotemHit(GameState& game, const Pads& pads, int)
{
    auto* swarm = dynamic_cast<KelvaraSwarmState*>(&game);
    EXPECT_NE(swarm, nullptr);
    if (!swarm)
        return true;
    const auto& totems = swarm->getTotems();
    if (totems[0]->health < 1.0f || totems[1]->health < 1.0f)
    {
        EXPECT_EQ(totems[1]->health, 1.0f);
        return true;
    }
    if (swarm->getStartPause() != 0)
        return false;
    steer(pads, 0, swarm->getPlayers()[0]->position, TwoFloats(200.0f, 200.0f));
    pads.axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    return false;
}

void probeSwarm(const Frame& f, GameState& game)
{
    auto* swarm = dynamic_cast<KelvaraSwarmState*>(&game);
    ASSERT_NE(swarm, nullptr);
    EXPECT_NE(swarm->getStartPause(), 0);
    // Both totems' full black health bars under them, in the top corners.
    EXPECT_TRUE(f.dark(128, 184)) << describe(f.at(128, 184));
    EXPECT_TRUE(f.dark(1152, 184)) << describe(f.at(1152, 184));
    EXPECT_TRUE(f.white(128, 210)) << describe(f.at(128, 210));
    // No totem in the bottom corners with two players.
    EXPECT_TRUE(f.white(128, 592)) << describe(f.at(128, 592));
    EXPECT_TRUE(f.white(1152, 592)) << describe(f.at(1152, 592));
    // Player 1's red piece and player 2's blue one beside their totems.
    EXPECT_TRUE(f.reddish(384 + 20, 128)) << describe(f.at(404, 128));
    EXPECT_TRUE(f.bluish(896 + 20, 128)) << describe(f.at(916, 128));
}

// The selector's entry leading to a state.
int selectorEntryOf(const std::wstring& state)
{
    for (int i = 0; i < GameCatalogue::entryCount; ++i)
        if (state == GameCatalogue::entry(i).state)
            return i;
    return -1;
}

// Plays this many frames with the pieces at rest.
[[maybe_unused]] std::function<bool(GameState&, const Pads&, int)> playFor(int frames)
{
    return [frames](GameState&, const Pads&, int frame) { return frame >= frames; };
}

// Campaign: player 1's ship flies right, away from player 2's, until they
// are 100 apart; then both rest until the camera has come to them (the loop
// runs at most one update per frame, fewer when the frames come fast).
bool playCampaignShipAway(GameState& game, const Pads& pads, int)
{
    auto* campaign = dynamic_cast<MetaSolarState*>(&game);
    EXPECT_NE(campaign, nullptr);
    if (!campaign)
        return true;
    const auto& ships = campaign->getPlayers();
    const TwoFloats p1 = ships[0]->position;
    const TwoFloats p2 = ships[1]->position;
    // The ships met one above the other; the stick moves the first.
    pads.axis(0, SDL_CONTROLLER_AXIS_LEFTX, p1.x - p2.x < 100.0f ? 1.0f : 0.0f);
    if (p1.x - p2.x < 100.0f)
        return false;
    const ViewFitting::View view = campaign->getView();
    const TwoFloats middle(view.origin.x + view.size.x / 2.0f, view.origin.y + view.size.y / 2.0f);
    const TwoFloats between((p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f);
    const TwoFloats off = middle - between;
    if (std::sqrt(off.x * off.x + off.y * off.y) > 8.0f)
        return false;
    EXPECT_EQ(campaign->getFade(), 0.0f);
    return true;
}

// The first frames show the Sun, its trophy and the closed barriers, while
// the camera starts easing out towards the ships far beyond the orbits.
void probeCampaignSun(const Frame& f, GameState& game)
{
    auto* campaign = dynamic_cast<MetaSolarState*>(&game);
    ASSERT_NE(campaign, nullptr);
    const ViewFitting::View view = campaign->getView();
    EXPECT_EQ(view.scale, 1.0f);
    const TwoFloats sun = onScreen(campaign->getCamera(), TwoFloats(0.0f, 0.0f));
    ASSERT_TRUE(sun.x > 60.0f && sun.x < 1220.0f && sun.y > 60.0f && sun.y < 660.0f)
        << "the Sun out of view at " << sun.x << ", " << sun.y;
    // The core round the trophy, and the trophy's dark foot.
    EXPECT_TRUE(f.sunny(sun.x - 48.0f, sun.y)) << describe(f.at(sun.x - 48.0f, sun.y));
    EXPECT_TRUE(f.sunny(sun.x + 48.0f, sun.y)) << describe(f.at(sun.x + 48.0f, sun.y));
    EXPECT_TRUE(f.dark(sun.x, sun.y + 30.0f)) << describe(f.at(sun.x, sun.y + 30.0f));
    EXPECT_EQ(campaign->getBarriers(), 3);
    // Between the two inner barrier rings, on the side towards the middle of
    // the screen, the screen's white.
    const float side = sun.x < 640.0f ? 1.0f : -1.0f;
    EXPECT_TRUE(f.white(sun.x + side * 200.0f, sun.y + 60.0f)) << describe(f.at(sun.x + side * 200.0f, sun.y + 60.0f));
}

// Later the view has come to the ships at the meeting point: player 1's red
// ship and player 2's blue one, drawn where the camera puts them.
void probeCampaignShips(const Frame& f, GameState& game)
{
    auto* campaign = dynamic_cast<MetaSolarState*>(&game);
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->getView().scale, 1.0f);
    const TwoFloats p1 = onScreen(campaign->getCamera(), campaign->getPlayers()[0]->position);
    const TwoFloats p2 = onScreen(campaign->getCamera(), campaign->getPlayers()[1]->position);
    EXPECT_TRUE(f.reddish(p1.x + 20, p1.y)) << describe(f.at(p1.x + 20, p1.y));
    EXPECT_TRUE(f.bluish(p2.x + 20, p2.y)) << describe(f.at(p2.x + 20, p2.y));
}

const GameRow gameRows[] = {
    {"Fight", selectorEntryOf(L"KelvaraFightState"), L"KelvaraFightState", playFightAPush, probeFight},
    {"Ball", GameCatalogue::ballEntry, L"KelvaraBallState", playBallToAGoal, probeBall},
    {"BallOnTheFixedFunctionDrawer", GameCatalogue::ballEntry, L"KelvaraBallState", playBallToAGoal, probeBall,
     L"GLImmediateDrawer"},
    {"Sumo", selectorEntryOf(L"KelvaraSumoState"), L"KelvaraSumoState", playSumoToARoundWin, probeSumo},
    {"Race", selectorEntryOf(L"KelvaraRaceState"), L"KelvaraRaceState", playRaceOffTheLine, probeRace},
    {"RaceOnTheFixedFunctionDrawer", selectorEntryOf(L"KelvaraRaceState"), L"KelvaraRaceState", playRaceOffTheLine,
     probeRace, L"GLImmediateDrawer"},
    {"Scramble", selectorEntryOf(L"KelvaraScrambleState"), L"KelvaraScrambleState", playScrambleTowardsTheStar,
     probeScramble},
    {"Collect", selectorEntryOf(L"KelvaraCollectState"), L"KelvaraCollectState", playCollectToABinnedBall,
     probeCollect},
    {"Swarm", selectorEntryOf(L"KelvaraSwarmState"), L"KelvaraSwarmState", playSwarmToATotemHit, probeSwarm},
    {"Campaign", GameCatalogue::campaignEntry, L"MetaSolarState", playCampaignShipAway, probeCampaignSun,
     L"GLESDrawer", 2, probeCampaignShips},
};

// The steps of the run, in order.
enum class Step
{
    Loading,
    TitleFirstLook,
    TitleToCount,
    TitleCountToTwo,
    TitleBackUp,
    TitleConfirm,
    SelectorFirstLook,
    SelectorToGame,
    SelectorLaunch,
    InstructionsLook,
    InstructionsPull,
    GamePlay,
    GamePause,
    GamePausedLook,
    GameQuit,
    TitleAgain,
    Quit,
    Done
};
}

class GameEndToEnd : public ::testing::TestWithParam<GameRow>
{
};

TEST_P(GameEndToEnd, TwoPadsFromTheTitleThroughTheGameAndBack)
{
    const GameRow& row = GetParam();
    PadSession session;
    session.start(row.drawer);
    if (HasFatalFailure())
        return;
    KelvaraGlobalData* data = session.data.get();
    const Pads& gamePads = session.pads;
    auto shotName = [&row](const std::string& base) { return std::string(row.label) + "-" + base; };

    Step step = Step::Loading;
    const int& framesInStep = session.framesInStep;
    int moves = 0;
    bool stickOut = false;
    int darkBeforePause = -1;

    auto next = [&](Step s, const char* label) {
        step = s;
        moves = 0;
        session.reach(label);
    };
    auto axis = [&](int pad, SDL_GameControllerAxis a, float v) { gamePads.axis(pad, a, v); };
    auto button = [&](int pad, SDL_GameControllerButton b, bool down) { gamePads.button(pad, b, down); };
    // A short push of player 1's stick: out on one frame, back to rest on the
    // next, so each push moves a menu once.
    auto nudge = [&](SDL_GameControllerAxis a, float v) {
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
    auto look = [&](const std::string& name) { return session.look(name); };

    session.run([&](GameState* current, const std::wstring& name, bool settled) {
        switch (step)
        {
        case Step::Loading:
            if (name == L"TitleScreen")
                next(Step::TitleFirstLook, "title");
            break;

        case Step::TitleFirstLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = look(shotName("1-title"));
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
            if (title->getSelection() == 1 && !stickOut)
            {
                next(Step::TitleCountToTwo, "count line");
                break;
            }
            if (stickOut || title->getUpDownCooldown() <= 0.0f)
                nudge(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
            break;
        }

        case Step::TitleCountToTwo:
        {
            auto* title = dynamic_cast<TitleScreen*>(current);
            ASSERT_NE(title, nullptr);
            if (title->getPlayerCount() == 2 && !stickOut)
            {
                if (framesInStep < 3 || !settled)
                    break;
                Frame f = look(shotName("2-title-two-players"));
                EXPECT_TRUE(f.reddish(377, 552)) << "the bar on the count line " << describe(f.at(377, 552));
                EXPECT_FALSE(f.reddish(377, 456));
                next(Step::TitleBackUp, "two players");
                break;
            }
            ASSERT_LT(moves, 4) << "the count does not reach 2";
            if (stickOut || title->getLeftRightCooldown() <= 0.0f)
                moves += nudge(SDL_CONTROLLER_AXIS_LEFTX, 1.0f); // 4 -> 2 wraps
            break;
        }

        case Step::TitleBackUp:
        {
            auto* title = dynamic_cast<TitleScreen*>(current);
            ASSERT_NE(title, nullptr);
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
            if (name == L"GameSelector")
            {
                button(0, SDL_CONTROLLER_BUTTON_A, false);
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
                Frame f = look(shotName("3-selector-series"));
                // The series entry: no left arrow, the right one dark.
                EXPECT_TRUE(f.white(88, 354)) << describe(f.at(88, 354));
                EXPECT_TRUE(f.dark(1192, 354)) << describe(f.at(1192, 354));
                EXPECT_TRUE(f.white(20, 20));
            }
            next(Step::SelectorToGame, "selector looked at");
            break;

        case Step::SelectorToGame:
        {
            auto* selector = dynamic_cast<GameSelector*>(current);
            ASSERT_NE(selector, nullptr);
            if (selector->getSelection() == row.selectorEntry && !stickOut)
            {
                if (framesInStep < 3 || !settled)
                    break;
                Frame f = look(shotName("4-selector"));
                EXPECT_TRUE(f.dark(88, 354)) << "left arrow " << describe(f.at(88, 354));
                // The last entry has no right arrow.
                const bool last = row.selectorEntry == GameCatalogue::entryCount - 1;
                EXPECT_EQ(f.dark(1192, 354), !last) << "right arrow " << describe(f.at(1192, 354));
                // The title shot in the middle, the game's name in dark
                // letters at the foot of its card (the picture above may be
                // white at its centre), white around it.
                EXPECT_GT(f.darkCount(560, 530, 720, 620), 100);
                EXPECT_TRUE(f.white(400, 360)) << describe(f.at(400, 360));
                EXPECT_TRUE(f.white(880, 360)) << describe(f.at(880, 360));
                next(Step::SelectorLaunch, "game entry");
                break;
            }
            ASSERT_LT(moves, GameCatalogue::entryCount);
            if (stickOut || selector->getCooldown() <= 0.0f)
                moves += nudge(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
            break;
        }

        case Step::SelectorLaunch:
            if (name == L"Instructions")
            {
                button(1, SDL_CONTROLLER_BUTTON_A, false);
                EXPECT_EQ(data->nextGame, row.state);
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
                probeInstructions(look(shotName("5-instructions")), row.state);
            }
            next(Step::InstructionsPull, "instructions looked at");
            break;

        case Step::InstructionsPull:
        {
            if (name == row.state)
            {
                axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1.0f);
                axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1.0f);
                next(Step::GamePlay, "game");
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

        case Step::GamePlay:
        {
            ASSERT_EQ(name, row.state);
            if (framesInStep == row.probeFrame && settled)
                row.probe(look(shotName("6-game")), *current);
            if (row.play(*current, gamePads, framesInStep))
            {
                if (row.lastProbe && settled)
                    row.lastProbe(look(shotName("6-game-last")), *current);
                gamePads.rest();
                next(Step::GamePause, "played");
            }
            break;
        }

        case Step::GamePause:
        {
            ASSERT_EQ(name, row.state);
            if (framesInStep == 3 && settled)
            {
                Frame f = look(shotName("7-game-played"));
                darkBeforePause = f.darkCount(400, 280, 880, 440);
            }
            if (pausedNow(*current))
            {
                button(0, SDL_CONTROLLER_BUTTON_BACK, false);
                next(Step::GamePausedLook, "paused");
            }
            else if (framesInStep == 5)
                button(0, SDL_CONTROLLER_BUTTON_BACK, true); // "Escape"
            break;
        }

        case Step::GamePausedLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = look(shotName("8-game-paused"));
                // "paused" in large black letters across the middle.
                EXPECT_GT(f.darkCount(400, 280, 880, 440), darkBeforePause + 300);
                EXPECT_TRUE(pausedNow(*current));
            }
            next(Step::GameQuit, "paused looked at");
            break;

        case Step::GameQuit:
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
                EXPECT_EQ(title->getPlayerCount(), 2) << "the count chosen before";
                Frame f = look(shotName("9-title-again"));
                EXPECT_TRUE(f.dark(489, 262));
                EXPECT_TRUE(f.reddish(377, 456));
                EXPECT_TRUE(f.white(20, 20));
            }
            next(Step::Quit, "quit");
            break;

        case Step::Quit:
            if (framesInStep == 1)
                button(0, SDL_CONTROLLER_BUTTON_BACK, true); // "Escape" on the title quits
            break;

        case Step::Done:
            break;
        }
    });

    const std::vector<std::string> expected = {"title",
                                               "title looked at",
                                               "count line",
                                               "two players",
                                               "play game line",
                                               "selector",
                                               "selector looked at",
                                               "game entry",
                                               "instructions",
                                               "instructions looked at",
                                               "game",
                                               "played",
                                               "paused",
                                               "paused looked at",
                                               "title again",
                                               "quit"};
    EXPECT_EQ(session.reached, expected);
    EXPECT_EQ(step, Step::Quit);
    EXPECT_TRUE(session.app->isQuitRequested());
    EXPECT_TRUE(session.log.contains(std::wstring(L"SDL2_0Application: New state created: ") + row.state));
}

INSTANTIATE_TEST_SUITE_P(Games, GameEndToEnd, ::testing::ValuesIn(gameRows),
                         [](const ::testing::TestParamInfo<GameRow>& info) { return std::string(info.param.label); });

// The series from the selector's first entry, for two players: its menu, the
// "7 game series" chosen, the points before the first game, both triggers
// held, the first game's instructions; then Escape back to the series (which
// counts that game as played) and again to the title screen, and quit.
TEST(SeriesEndToEnd, TwoPadsOpenTheSeriesAndReachTheFirstGamesInstructions)
{
    PadSession session;
    session.start();
    if (HasFatalFailure())
        return;
    KelvaraGlobalData& data = *session.data;
    const Pads& pads = session.pads;
    const int& framesInStep = session.framesInStep;
    // Two players, as if chosen on an earlier visit to the title screen.
    data.numPlayers = 2;

    enum class Step
    {
        Loading,
        TitleConfirm,
        SelectorLaunch,
        MenuLook,
        MenuConfirm,
        BetweenLook,
        BetweenPull,
        InstructionsLook,
        InstructionsEscape,
        SeriesEscape,
        Quit
    };
    Step step = Step::Loading;
    std::wstring firstGame;
    auto next = [&](Step s, const char* label) {
        step = s;
        session.reach(label);
    };
    auto series = [](GameState* state) { return dynamic_cast<MetaSeriesState*>(state); };

    session.run([&](GameState* current, const std::wstring& name, bool settled) {
        switch (step)
        {
        case Step::Loading:
            if (name == L"TitleScreen")
                next(Step::TitleConfirm, "title");
            break;

        case Step::TitleConfirm:
            if (name == L"GameSelector")
            {
                pads.button(0, SDL_CONTROLLER_BUTTON_A, false);
                next(Step::SelectorLaunch, "selector");
            }
            else if (framesInStep == 3)
                pads.button(0, SDL_CONTROLLER_BUTTON_A, true); // "play game"
            break;

        case Step::SelectorLaunch:
            if (name == L"MetaSeriesState")
            {
                pads.button(1, SDL_CONTROLLER_BUTTON_A, false);
                EXPECT_TRUE(data.seriesGames.empty());
                EXPECT_EQ(data.returnState, L"MetaSeriesState");
                next(Step::MenuLook, "series menu");
            }
            else if (framesInStep == 3)
                pads.button(1, SDL_CONTROLLER_BUTTON_A, true); // the first entry: the series, no instructions
            break;

        case Step::MenuLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = session.look("Series-1-menu");
                EXPECT_TRUE(f.white(20, 20)) << describe(f.at(20, 20));
                // The heading: its gold cup, the dark "SERIES" and the red and
                // blue pieces under it.
                EXPECT_GT(f.darkCount(460, 180, 820, 300), 300);
                EXPECT_TRUE(f.reddish(542, 344)) << describe(f.at(542, 344));
                EXPECT_TRUE(f.bluish(615, 344)) << describe(f.at(615, 344));
                // The bar on the first of the three lines, the text below.
                EXPECT_TRUE(f.reddish(377, 456)) << describe(f.at(377, 456));
                EXPECT_FALSE(f.reddish(377, 552));
                EXPECT_GT(f.darkCount(400, 410, 880, 700), 200);
            }
            next(Step::MenuConfirm, "series menu looked at");
            break;

        case Step::MenuConfirm:
            ASSERT_NE(series(current), nullptr);
            if (series(current)->getPhase() == MetaSeriesState::BetweenGames)
            {
                pads.button(0, SDL_CONTROLLER_BUTTON_A, false);
                ASSERT_EQ(data.seriesGames.size(), 7u);
                EXPECT_EQ(data.seriesIndex, 0);
                firstGame = data.seriesGames[0] + L"State";
                next(Step::BetweenLook, "7 game series");
            }
            else if (framesInStep == 1)
                pads.button(0, SDL_CONTROLLER_BUTTON_A, true); // "7 game series"
            break;

        case Step::BetweenLook:
            if (framesInStep < 3 || !settled)
                break;
            {
                Frame f = session.look("Series-2-next-game");
                // "next game:" over the first game's title shot on the left.
                EXPECT_GT(f.darkCount(32, 16, 442, 70), 50);
                probeTitleShot(f, 32, 96, firstGame);
                // Players 1 and 2 with no points yet: no bars, a "0" over each.
                const float s = (1280.0f - 538.0f - 128.0f) / 3.0f;
                EXPECT_TRUE(f.reddish(538 + 32 + 20, 656)) << describe(f.at(590, 656));
                EXPECT_TRUE(f.bluish(538 + s + 32 + 20, 656)) << describe(f.at(538 + s + 52, 656));
                EXPECT_TRUE(f.white(538 + 2 * s + 32 + 20, 656));
                EXPECT_GT(f.darkCount(538, 550, 602, 604), 10);
                EXPECT_GT(f.darkCount(538 + s, 550, 602 + s, 604), 10);
                EXPECT_EQ(f.darkCount(538, 200, 602, 540), 0) << "no bar";
            }
            next(Step::BetweenPull, "next game looked at");
            break;

        case Step::BetweenPull:
            if (name == L"Instructions")
            {
                next(Step::InstructionsLook, "instructions");
                break;
            }
            if (framesInStep == 1)
            {
                pads.axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);  // attract
                pads.axis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f); // repel
            }
            break;

        case Step::InstructionsLook:
            if (framesInStep < 3 || !settled)
                break;
            EXPECT_EQ(data.nextGame, firstGame);
            EXPECT_EQ(data.seriesIndex, 1);
            probeInstructions(session.look("Series-3-instructions"), firstGame);
            pads.rest();
            next(Step::InstructionsEscape, "instructions looked at");
            break;

        case Step::InstructionsEscape:
            if (name == L"MetaSeriesState")
            {
                pads.button(0, SDL_CONTROLLER_BUTTON_BACK, false);
                ASSERT_NE(series(current), nullptr);
                EXPECT_EQ(series(current)->getPhase(), MetaSeriesState::BetweenGames);
                EXPECT_EQ(data.seriesIndex, 1) << "the game left counts as played";
                next(Step::SeriesEscape, "back in the series");
            }
            else if (framesInStep == 3)
                pads.button(0, SDL_CONTROLLER_BUTTON_BACK, true); // "Escape": the series is the return state
            break;

        case Step::SeriesEscape:
            if (name == L"TitleScreen")
            {
                pads.button(0, SDL_CONTROLLER_BUTTON_BACK, false);
                next(Step::Quit, "title again");
            }
            else if (framesInStep == 3)
                pads.button(0, SDL_CONTROLLER_BUTTON_BACK, true);
            break;

        case Step::Quit:
            if (framesInStep == 3)
                pads.button(0, SDL_CONTROLLER_BUTTON_BACK, true); // "Escape" on the title quits
            break;
        }
    });
    const std::vector<std::string> expected = {"title",
                                               "selector",
                                               "series menu",
                                               "series menu looked at",
                                               "7 game series",
                                               "next game looked at",
                                               "instructions",
                                               "instructions looked at",
                                               "back in the series",
                                               "title again"};
    EXPECT_EQ(session.reached, expected);
    EXPECT_TRUE(session.app->isQuitRequested());
    EXPECT_TRUE(session.log.contains(L"SDL2_0Application: New state created: MetaSeriesState"));
}
