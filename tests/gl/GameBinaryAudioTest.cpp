// The game itself, run with SDL's disk audio driver for a few seconds and
// stopped as a desktop would stop it (SIGTERM): it exits cleanly, and the
// file holds whole 4096-frame blocks of 32-bit float stereo from the music
// engine, finite and, with no game call on the title screen, exactly silent.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempHome.h"

extern char** environ;

TEST(GameBinaryAudio, DiskDriverGetsFloatStereoBlocksFromTheEngine)
{
    const std::string game = GameProcess::binary();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << game;
    TempHome home;
    const std::string raw = home.path() + "/game-audio.raw";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        std::string entry(*e);
        if (entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("SDL_DISKAUDIOFILE=", 0) != 0 &&
            entry.rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(entry);
    }
    // In a sanitizer build the child still stops on any memory error, but
    // the system libraries' allocations held at exit (D-Bus, Mesa) are not
    // this test's subject.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + raw);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string a0 = game, a1 = "--window", a2 = "-w", a3 = "640", a4 = "-h", a5 = "360";
    char* argv[] = {&a0[0], &a1[0], &a2[0], &a3[0], &a4[0], &a5[0], nullptr};

    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGTERM);
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 200 && !exited; ++i) // up to 20 s to shut down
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
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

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
