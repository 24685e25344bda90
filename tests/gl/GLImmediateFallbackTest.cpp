// The default start on a context that cannot run the shader drawer: Mesa told
// to offer OpenGL 2.1 with GLSL 1.20 (the GL override alone still offers GLSL
// 4.50, which the shader drawer's test accepts). Mesa reads the override once
// per process, so the test runs itself again in a child process with the two
// variables set; the child starts the whole game with the default "drawer"
// option and looks at its title screen.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/CmdLineParams.h"
#include "Zolkit/GameState.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/drawing/GLImmediateDrawer.h"
#include "support/LogCapture.h"
#include "support/ProbingDrawer.h"
#include "support/TempHome.h"

extern char** environ;

namespace
{
const char* const testName = "GLImmediateFallback.TheDefaultStartOnOpenGL21DrawsTheTitleScreen";
const int windowWidth = 640;
const int windowHeight = 360;

// Runs this test binary again on this test alone, with the overrides set;
// returns its exit status (0 when the test passed there).
int runInChild()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back("MESA_GL_VERSION_OVERRIDE=2.1");
    env.push_back("MESA_GLSL_VERSION_OVERRIDE=120");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    std::string self = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + testName;
    char* argv[] = {&self[0], &filter[0], nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// RGB at a point of the 1280 x 720 area, from a frame read back rows-up.
std::array<int, 3> at(const std::vector<unsigned char>& rgb, float x, float y)
{
    int px = (int)(x * windowWidth / 1280.0f);
    int py = (int)(y * windowHeight / 720.0f);
    size_t i = ((size_t)(windowHeight - 1 - py) * windowWidth + (size_t)px) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}
}

TEST(GLImmediateFallback, TheDefaultStartOnOpenGL21DrawsTheTitleScreen)
{
    if (!std::getenv("MESA_GL_VERSION_OVERRIDE"))
    {
        EXPECT_EQ(runInChild(), 0) << "the run under MESA_GL_VERSION_OVERRIDE=2.1 failed (its output is above)";
        return;
    }

    TempHome home;
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL2_0Application app;
    // The settings' own choice, seen through a probing drawer of its kind.
    std::shared_ptr<Drawer> drawer;
    FrameHooks* hooks = nullptr;
    app.setDrawerFactory([&](const std::wstring& name) {
        std::shared_ptr<Drawer> chosen = app.getAppSettings()->createDrawer(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<GLImmediateDrawer>(chosen)) << "the shader drawer was chosen";
        drawer = makeProbingDrawer(L"GLImmediateDrawer", hooks);
        return drawer;
    });
    CmdLineParams params({L"--window", L"-w", std::to_wstring(windowWidth), L"-h", std::to_wstring(windowHeight)});
    app.init(params);
    ASSERT_FALSE(app.isQuitRequested());
    ASSERT_TRUE(drawer);
    EXPECT_EQ(log.count(L"GLESDrawer not supported. Falling back to GLImmediateDrawer"), 1);
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Frame buffer initialised."));

    std::vector<unsigned char> title;
    int titleFrames = 0;
    const Uint32 deadline = SDL_GetTicks() + 60000;
    hooks->onEndFrame = [&]() {
        const std::shared_ptr<GameState>& state = app.getCurrentState();
        if (state && state->getName() == L"TitleScreen" && ++titleFrames == 5)
        {
            drawer->readScreenPixels(title);
            app.quit();
        }
        if (SDL_GetTicks() > deadline)
            app.quit();
    };
    app.run();
    hooks->onEndFrame = nullptr;

    ASSERT_EQ(title.size(), (size_t)windowWidth * windowHeight * 3) << "the title screen was never drawn";
    // White around, the dark "SERIES" plate, the bar's red dot on "play game".
    std::array<int, 3> corner = at(title, 20, 20);
    EXPECT_GT(corner[0], 240);
    EXPECT_GT(corner[2], 240);
    std::array<int, 3> plate = at(title, 489, 262);
    EXPECT_LT(plate[0], 90);
    EXPECT_LT(plate[1], 90);
    std::array<int, 3> dot = at(title, 377, 456);
    EXPECT_GT(dot[0], 150);
    EXPECT_LT(dot[1], 130);
}
