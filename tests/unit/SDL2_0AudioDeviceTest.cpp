/*
 * Exercises SDL2_0AudioDevice against SDL's dummy and disk audio drivers, so no sound card is
 * needed. Each test selects a driver through SDL_AUDIODRIVER before SDL's audio subsystem starts,
 * hands the device a callback, and watches the block count that SDL's own thread raises along with
 * the device's log lines. Together they pin down the fixed stereo float format, repeated start and
 * stop, refusal of other channel counts, a failed open followed by a retry, and the interleaved
 * samples the disk driver writes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "Zolkit/SDL2.0Backend/SDL2_0AudioDevice.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace
{
// Sets an environment variable for a scope and puts the old state back.
class ScopedEnv
{
public:
    ScopedEnv(const char* n, const char* value) : name(n)
    {
        // The old value is copied into a string at once, because the pointer getenv returns may no
        // longer hold it after setenv runs.
        const char* old = getenv(n);
        had = old != nullptr;
        if (had)
            saved = old;
        setenv(n, value, 1);
    }
    ~ScopedEnv()
    {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // literal.
    const char* name;
    std::string saved;
    bool had = false;
};

// Counts the blocks SDL pulls and writes a recognisable value.
class CountingCallback : public AudioDeviceCallback
{
public:
    // Called from SDL's audio thread, hence the atomic fields that the test thread reads while it
    // polls.
    void audioCallback(const float* input, float* output, int frames) override
    {
        lastFrames.store(frames);
        sameBuffer.store(input == output);
        for (int i = 0; i < frames * 2; ++i)
            output[i] = 0.25f;
        blocks.fetch_add(1);
    }
    std::atomic<int> blocks{0};
    std::atomic<int> lastFrames{0};
    std::atomic<bool> sameBuffer{false};
};

bool waitForBlocks(const CountingCallback& callback, int count)
{
    // Polls for up to 300 × 10 ms, about three seconds, and returns whether the count was reached,
    // so a stalled stream fails the check instead of hanging.
    for (int i = 0; i < 300 && callback.blocks.load() < count; ++i)
        SDL_Delay(10);
    return callback.blocks.load() >= count;
}

bool hasMessageStartingWith(const LogCapture& log, const std::wstring& prefix)
{
    for (const std::wstring& m : log.messages())
        if (m.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// SDL's audio without a sound card: the dummy driver pulls blocks on a
// thread of its own and plays nothing.
class SDL2_0AudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    // As a member it is built before SetUp runs and destroyed after TearDown, so the dummy driver
    // is chosen before SDL starts audio and the old setting returns only once audio has quit.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};
}

TEST_F(SDL2_0AudioDeviceTest, StartsWithStereoFloatAndPullsFullBlocks)
{
    LogCapture log;
    CountingCallback callback;
    SDL2_0AudioDevice device;
    device.setAPI(L"ASIO");                   // ignored: SDL picks its driver
    device.setDevices(L"Mic", L"Speakers"); // ignored: the default output
    device.setCallback(&callback);
    EXPECT_EQ(device.getNumInputChannels(), 0);
    EXPECT_EQ(device.getNumOutputChannels(), 2);
    EXPECT_EQ(device.getSampleRate(), 44100.0);

    ASSERT_TRUE(device.start());
    EXPECT_TRUE(log.contains(L"SDL2.0AudioDevice: Desired audioSpec: 0(in) 2(out); samplerate: 44100"));
    EXPECT_TRUE(log.contains(L"SDL2.0AudioDevice: Audio started. Using device: dummy"));
    EXPECT_FALSE(log.contains(L"SDL2.0AudioDevice: Obtained audioSpec different to requested."));
    // The granted format: the input count follows the obtained channels too.
    EXPECT_EQ(device.getNumInputChannels(), 2);
    EXPECT_EQ(device.getNumOutputChannels(), 2);
    EXPECT_EQ(device.getSampleRate(), 44100.0);
    EXPECT_EQ(device.getAPIName(), L"SDL 2.0");

    ASSERT_TRUE(waitForBlocks(callback, 2));
    // 4096 stereo float frames arrive as 32768 bytes and go on as 4096 frames.
    EXPECT_EQ(callback.lastFrames.load(), 4096);
    // True means the device hands the callback one buffer as both input and output.
    EXPECT_TRUE(callback.sameBuffer.load());

    // A second start answers false and leaves the stream running.
    log.clear();
    EXPECT_FALSE(device.start());
    EXPECT_TRUE(log.messages().empty());
    int before = callback.blocks.load();
    EXPECT_TRUE(waitForBlocks(callback, before + 2));

    device.stop();
    // The 50 ms pause lets a block already in flight finish before the count is taken; the 200 ms
    // that follow must add none.
    SDL_Delay(50);
    int afterStop = callback.blocks.load();
    SDL_Delay(200);
    EXPECT_EQ(callback.blocks.load(), afterStop);
    device.stop(); // stopping twice is harmless

    // Stopped, it can start again.
    EXPECT_TRUE(device.start());
    EXPECT_TRUE(waitForBlocks(callback, afterStop + 1));
}

TEST_F(SDL2_0AudioDeviceTest, NameListsAndChannelLimitsAreFixed)
{
    SDL2_0AudioDevice device;
    ASSERT_EQ(device.getAPIs().size(), 1u);
    EXPECT_EQ(device.getAPIs()[0], L"SDL 2.0");
    ASSERT_EQ(device.getInputDevices().size(), 1u);
    EXPECT_EQ(device.getInputDevices()[0], L"SDL Input");
    ASSERT_EQ(device.getOutputDevices().size(), 1u);
    EXPECT_EQ(device.getOutputDevices()[0], L"SDL Output");
    EXPECT_EQ(device.getMaxInputChannels(7), 2);
    EXPECT_EQ(device.getMaxOutputChannels(-1), 2);
}

TEST_F(SDL2_0AudioDeviceTest, RefusesADeviceThatIsNotStereo)
{
    LogCapture log;
    CountingCallback callback;
    SDL2_0AudioDevice device;
    device.setCallback(&callback);
    // Six output channels where only stereo is accepted: start fails, logs the count and never
    // calls back.
    device.setNumChannels(0, 6);
    EXPECT_FALSE(device.start());
    EXPECT_TRUE(hasMessageStartingWith(log, L"SDL2.0AudioDevice: Audio device has 6 output channels"));
    SDL_Delay(100);
    EXPECT_EQ(callback.blocks.load(), 0);

    // Back to stereo, the next start opens afresh.
    device.setNumChannels(0, 2);
    EXPECT_TRUE(device.start());
    EXPECT_TRUE(waitForBlocks(callback, 1));
}

TEST(SDL2_0AudioDeviceFailure, FailedStartLogsSDLsReasonAndCanBeRetried)
{
    // Without SDL's audio subsystem the open fails.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    LogCapture log;
    CountingCallback callback;
    SDL2_0AudioDevice device;
    device.setCallback(&callback);
    // The same device object is started again below, so a failed start must leave it able to open
    // once audio is back; its input count stays 0 since no format was granted.
    EXPECT_FALSE(device.start());
    EXPECT_TRUE(hasMessageStartingWith(log, L"SDL2.0AudioDevice: Could not open audio device:"));
    EXPECT_FALSE(hasMessageStartingWith(log, L"SDL2.0AudioDevice: Audio started."));
    EXPECT_EQ(device.getNumInputChannels(), 0);

    // Restored when the test ends, after the subsystem has quit on the last line.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    EXPECT_TRUE(device.start());
    EXPECT_TRUE(waitForBlocks(callback, 1));
    device.stop();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace
{
// Writes a different constant to each channel.
class StereoPattern : public AudioDeviceCallback
{
public:
    void audioCallback(const float*, float* output, int frames) override
    {
        for (int i = 0; i < frames; ++i)
        {
            output[2 * i] = 0.25f;
            output[2 * i + 1] = -0.5f;
        }
        blocks.fetch_add(1);
    }
    std::atomic<int> blocks{0};
};
}

TEST(SDL2_0AudioDeviceDisk, StreamsInterleavedFloatStereoToTheDiskDriver)
{
    TempHome home;
    const std::string file = home.path() + "/stream.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        LogCapture log;
        StereoPattern pattern;
        SDL2_0AudioDevice device;
        device.setCallback(&pattern);
        ASSERT_TRUE(device.start());
        EXPECT_TRUE(log.contains(L"SDL2.0AudioDevice: Audio started. Using device: disk"));
        for (int i = 0; i < 300 && pattern.blocks.load() < 3; ++i)
            SDL_Delay(10);
        device.stop();
        EXPECT_GE(pattern.blocks.load(), 2);
    }
    // The file is read only after SDL's audio has quit and the driver is done writing it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole blocks of 4096 frames x 2 channels x 4 bytes.
    ASSERT_GE(bytes.size(), 32768u);
    EXPECT_EQ(bytes.size() % 32768u, 0u);
    const size_t count = bytes.size() / sizeof(float);
    std::vector<float> samples(count);
    // Copying the bytes into a float vector avoids reading floats through a char buffer that may
    // not be aligned for them.
    std::memcpy(samples.data(), bytes.data(), count * sizeof(float));
    // Because the size is a multiple of 32768 bytes, count is even and samples[i + 1] always
    // exists; even indices are the left channel and odd ones the right.
    for (size_t i = 0; i < count; i += 2)
    {
        ASSERT_EQ(samples[i], 0.25f) << i;
        ASSERT_EQ(samples[i + 1], -0.5f) << i;
    }
}
