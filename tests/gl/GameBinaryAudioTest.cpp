// The game itself, run with SDL's disk audio driver for a few seconds and
// stopped as a desktop would stop it (SIGTERM): it exits cleanly, and the
// file holds whole 4096-frame blocks of 32-bit float stereo from the music
// engine, finite and, with no game call on the title screen, exactly silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempHome.h"

TEST(GameBinaryAudio, DiskDriverGetsFloatStereoBlocksFromTheEngine)
{
    const std::string game = GameProcess::binary();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game;
    TempHome home;
    const std::string raw = home.path() + "/game-audio.raw";

    // In a sanitizer build the child still stops on any memory error, but
    // the system libraries' allocations held at exit (D-Bus, Mesa) are not
    // this test's subject: GameChild turns leak checking off.
    GameChild child({"--window", "-w", "640", "-h", "360"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_TRUE(child.started());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    child.terminate();
    GameRun run = child.finish(20); // up to 20 s to shut down
    ASSERT_FALSE(run.timedOut) << "the game did not stop on SIGTERM";
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);

    FILE* f = std::fopen(raw.c_str(), "rb");
    ASSERT_TRUE(f) << raw;
    std::vector<float> samples;
    float chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, sizeof(float), 4096, f)) > 0)
        samples.insert(samples.end(), chunk, chunk + got);
    std::fclose(f);
    const size_t bytes = samples.size() * sizeof(float);
    ASSERT_GT(bytes, 0u);
    EXPECT_EQ(bytes % (4096 * 2 * sizeof(float)), 0u); // whole stereo float blocks
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0f) << "sample " << i; // pads at level 0, no note yet
}
