// End to end through SDL's disk audio driver: the real application with the
// game's music engine (from AppSettings) renders into the device's blocks
// while a state makes game calls; the file holds 32-bit float stereo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "support/LogCapture.h"
#include "support/MusicCallingState.h"
#include "support/RecordingDrawer.h"
#include "support/TempHome.h"

namespace
{
std::vector<float> readFloats(const std::string& path, long& bytes)
{
    std::vector<float> data;
    bytes = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return data;
    std::fseek(f, 0, SEEK_END);
    bytes = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    data.resize(static_cast<size_t>(bytes) / sizeof(float));
    size_t got = std::fread(data.data(), sizeof(float), data.size(), f);
    data.resize(got);
    std::fclose(f);
    return data;
}
}

TEST(GameAudioDisk, EngineRendersFloatStereoThroughTheDevice)
{
    TempHome home;
    LogCapture log;
    const std::string raw = home.path() + "/audio.raw";
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    const char* oldFile = std::getenv("SDL_DISKAUDIOFILE");
    std::string savedDriver = oldDriver ? oldDriver : "", savedFile = oldFile ? oldFile : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    auto drawer = std::make_shared<RecordingDrawer>();
    MusicCallingCreator creator;
    {
        SDL2_0Application app;
        app.setDrawerFactory([drawer](const std::wstring&) { return drawer; });
        app.setFirstStateCreator(&creator);
        CmdLineParams params({L"--window", L"-w", L"320", L"-h", L"240"});
        app.init(params);
        ASSERT_TRUE(log.contains(L"SDL2.0Application: Sounder initialised."));
        app.run();
    }
    if (oldDriver) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    if (oldFile) setenv("SDL_DISKAUDIOFILE", savedFile.c_str(), 1); else unsetenv("SDL_DISKAUDIOFILE");

    EXPECT_TRUE(creator.hadMusic); // the states can reach the game calls
    EXPECT_TRUE(log.contains(L"SDL2.0AudioDevice: Audio started. Using device: disk"));

    long bytes = 0;
    std::vector<float> samples = readFloats(raw, bytes);
    // Whole 4096-frame blocks of two 4-byte samples.
    ASSERT_GT(bytes, 0);
    EXPECT_EQ(bytes % (4096 * 2 * 4), 0);
    float peak = 0.0f;
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
    {
        ASSERT_TRUE(std::isfinite(samples[i]) && std::isfinite(samples[i + 1])) << i;
        ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2; // every voice is centred
        peak = std::fmax(peak, std::fabs(samples[i]));
    }
    // The pad sounds at a float level, not as reinterpreted integers.
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(peak, 10.0f);
}
