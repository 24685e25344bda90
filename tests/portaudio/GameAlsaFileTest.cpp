// End to end through PortAudio: the application started with "-a ALSA"
// under the test ALSA configuration (whose default device writes to the file
// named by KELVARA_TEST_ALSA_FILE) plays the game's music engine, and the
// game itself does the same.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/helper/FilePath.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/MusicCallingState.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

extern char** environ;

namespace
{
std::vector<float> floatsOf(const std::string& bytes)
{
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

class GameAlsaFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* path = std::getenv("ALSA_CONFIG_PATH");
        ASSERT_TRUE(path && std::strstr(path, "alsa-file.conf")) << "run through ctest: it sets ALSA_CONFIG_PATH";
    }
    TempHome home;
    const std::string raw = home.path() + "/played.raw";
    ScopedEnv file{"KELVARA_TEST_ALSA_FILE", raw.c_str()};
};
}

TEST_F(GameAlsaFile, TheMusicEnginePlaysIntoTheFile)
{
    LogCapture log;
    auto drawer = std::make_shared<RecordingDrawer>();
    // The null device is not clocked: a short run gives plenty of blocks.
    MusicCallingCreator creator(20);
    {
        SDL2_0Application app;
        app.setDrawerFactory([drawer](const std::wstring&) { return drawer; });
        app.setFirstStateCreator(&creator);
        CmdLineParams params({L"--window", L"-w", L"320", L"-h", L"240", L"-a", L"ALSA"});
        app.init(params);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u); // SDL's audio is left alone
        app.run();
    }
    EXPECT_TRUE(creator.hadMusic);
    for (const wchar_t* line : {L"SDL2.0Application: Using PortAudioDevice for sound",
                                L"PortAudioDevice: API set to ALSA", L"PortAudioDevice: Using ALSA API.",
                                L"PortAudioDevice: Stream started successfully",
                                L"SDL2.0Application: Audio device started.",
                                L"SDL2.0Application: Audio device num channels: 0(in) 2(out)",
                                L"SDL2.0Application: Audio device samplerate: 44100"})
        EXPECT_TRUE(log.contains(line)) << Utf8Conversion::toUtf8(line);
    EXPECT_FALSE(log.contains(L"SDL2.0Application: Using SDL2.0AudioDevice for sound"));

    const std::string bytes = FileBytes::read(raw);
    ASSERT_GT(bytes.size(), 0u);
    EXPECT_EQ(bytes.size() % (2 * sizeof(float)), 0u);
    const std::vector<float> samples = floatsOf(bytes);
    float peak = 0.0f;
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
    {
        ASSERT_TRUE(std::isfinite(samples[i]) && std::isfinite(samples[i + 1])) << i;
        ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2; // every voice is centred
        peak = std::fmax(peak, std::fabs(samples[i]));
    }
    // The pad sounds at a float level.
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(peak, 10.0f);
}

TEST_F(GameAlsaFile, TheGameStartedWithAlsaPlaysItsTitleScreenIntoTheFile)
{
    const std::string game = FilePath::getExecutableFolder().getParent().getChild(L"kelvara-series").getUtf8Path();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.push_back(*e);
    env.push_back("ASAN_OPTIONS=detect_leaks=0"); // the system libraries' blocks held at exit are not the subject
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string a0 = game, a1 = "--window", a2 = "-w", a3 = "320", a4 = "-h", a5 = "240", a6 = "-a", a7 = "ALSA",
                a8 = "--debug";
    char* argv[] = {&a0[0], &a1[0], &a2[0], &a3[0], &a4[0], &a5[0], &a6[0], &a7[0], &a8[0], nullptr};

    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    // Until the debug log shows the stream running, then a little longer.
    bool playing = false;
    FilePath folder(Utf8Conversion::toWide(home.path()));
    for (int i = 0; i < 200 && !playing; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int c = 0; c < folder.getNumChildren() && !playing; ++c)
            if (folder.getChildAt(c).getFileName().rfind(L"TobranDebugFile-", 0) == 0)
                playing = FileBytes::read(folder.getChildAt(c).getUtf8Path())
                              .find("SDL2.0Application: Audio device started.") != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 200 && !exited; ++i)
    {
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!exited)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(exited) << "the game did not stop on SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(playing) << "the debug log never showed the audio device started";

    const std::string bytes = FileBytes::read(raw);
    ASSERT_GT(bytes.size(), 0u);
    EXPECT_EQ(bytes.size() % (2 * sizeof(float)), 0u);
    const std::vector<float> samples = floatsOf(bytes);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0f) << "sample " << i; // the title screen: every pad at level 0, no note
}
