// End to end through PortAudio: the application started with "-a ALSA"
// under the test ALSA configuration (whose default device writes to the file
// named by KELVARA_TEST_ALSA_FILE) plays the game's music engine, and the
// game itself does the same.
#include <gtest/gtest.h>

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
#include "Zolkit/helper/Utf8Conversion.h"
#include "support/FileBytes.h"
#include "support/GameProcess.h"
#include "support/LogCapture.h"
#include "support/MusicCallingState.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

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
    const std::string game = GameProcess::binary();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game;

    GameChild child({"--window", "-w", "320", "-h", "240", "-a", "ALSA", "--debug"});
    ASSERT_TRUE(child.started());
    // Until the debug log shows the stream running, then a little longer.
    const bool playing = GameProcess::waitForLog(home.path(), "SDL2.0Application: Audio device started.", 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    child.terminate();
    GameRun run = child.finish(20);
    ASSERT_FALSE(run.timedOut) << "the game did not stop on SIGTERM";
    EXPECT_TRUE(run.exited && run.status == 0);
    ASSERT_TRUE(playing) << "the debug log never showed the audio device started";

    const std::string bytes = FileBytes::read(raw);
    ASSERT_GT(bytes.size(), 0u);
    EXPECT_EQ(bytes.size() % (2 * sizeof(float)), 0u);
    const std::vector<float> samples = floatsOf(bytes);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0f) << "sample " << i; // the title screen: every pad at level 0, no note
}
