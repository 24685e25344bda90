// The PortAudio device on ALSA. CTest runs each suite under its own ALSA
// configuration (tests/CMakeLists.txt): PortAudioNoDevices on one without
// any device, PortAudioAlsaFile on one whose default device writes what it
// plays to the file named by KELVARA_TEST_ALSA_FILE.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Zolkit/sound/PortAudioDevice.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace
{
// Checks PortAudioDevice end to end on ALSA, with each fixture first asserting that the matching
// ALSA configuration is in effect. Tests create a LogCapture before the action they check and
// compare exact log lines. RampCallback writes a known stereo ramp and counts the frames it has
// produced. Its counters are atomic because the audio thread writes them while the test thread
// polls them through waitForFrames. After the stream stops, floatsOf turns the raw output file
// back into samples, so the test can find the ramp after any leading silence and compare it value
// by value.
bool configured(const char* name)
{
    const char* path = std::getenv("ALSA_CONFIG_PATH");
    // Substring match, so any configuration path that contains the file name counts; an unset
    // variable gives false.
    return path && std::strstr(path, name);
}

// Frame k of the ramp: (k + 1) / 65536 on the left, its negation on the
// right; exact in float, so the file must hold exactly these values.
float rampValue(long frame) { return static_cast<float>(frame + 1) * (1.0f / 65536.0f); }

class RampCallback : public AudioDeviceCallback
{
public:
    void audioCallback(const float* input, float* output, int frames) override
    {
        // Continues from the frames already written, so blocks join into one unbroken ramp: after
        // a first block of 256 frames the next starts at frame 256, value 257/65536.
        const long first = written.load();
        for (int i = 0; i < frames; ++i)
        {
            // Interleaved stereo, two floats per frame, left first; this relies on the device
            // opening exactly two output channels, as OnlyTwoOutputChannelsAreOpened requires.
            output[2 * i] = rampValue(first + i);
            output[2 * i + 1] = -rampValue(first + i);
        }
        // Any non-null input buffer is recorded; the ramp test expects none.
        if (input)
            sawInput.store(true);
        // Updated only after the whole block is filled, so a reader never counts frames that are
        // not yet in the buffer.
        written.store(first + frames);
    }
    std::atomic<long> written{0};
    std::atomic<bool> sawInput{false};
};

// Polls every 10 ms for at most 500 rounds, about five seconds, then reports whether the count was
// reached.
bool waitForFrames(const RampCallback& callback, long frames)
{
    for (int i = 0; i < 500 && callback.written.load() < frames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return callback.written.load() >= frames;
}

// Trailing bytes that do not make a whole float are dropped: 10 bytes give 2 floats. memcpy avoids
// reading floats through a char pointer that may be misaligned.
std::vector<float> floatsOf(const std::string& bytes)
{
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

class PortAudioNoDevices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test at once when it is run outside CTest, before any device is
        // made.
        ASSERT_TRUE(configured("alsa-no-devices.conf")) << "run through ctest: it sets ALSA_CONFIG_PATH";
    }
    TempHome home; // no ~/.asoundrc of the user's
};

class PortAudioAlsaFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configured("alsa-file.conf")) << "run through ctest: it sets ALSA_CONFIG_PATH";
    }
    TempHome home;
    // Members initialise in declaration order, so home exists before raw is built from it, and raw
    // exists before file passes its c_str().
    const std::string raw = home.path() + "/played.raw";
    ScopedEnv file{"KELVARA_TEST_ALSA_FILE", raw.c_str()};
};
}

// Even with no device the object settles on ALSA with two output channels at 44100 Hz, and channel
// queries for an index that is not listed give 0.
TEST_F(PortAudioNoDevices, StartsOnThisPlatformsApiWithNothingListed)
{
    LogCapture log;
    PortAudioDevice device;
    EXPECT_TRUE(log.contains(L"PortAudioDevice: API set to ALSA"));
    EXPECT_TRUE(log.contains(L"PortAudioDevice: Devices for ALSA API follow"));
    EXPECT_EQ(device.getAPIName(), L"ALSA");
    EXPECT_EQ(device.getHostApiType(), paALSA);
    EXPECT_TRUE(device.getAPIs().empty()); // only APIs with a device are listed
    EXPECT_TRUE(device.getOutputDevices().empty());
    EXPECT_TRUE(device.getInputDevices().empty());
    EXPECT_EQ(device.getNumInputChannels(), 0);
    EXPECT_EQ(device.getNumOutputChannels(), 2);
    EXPECT_EQ(device.getSampleRate(), 44100.0);
    EXPECT_EQ(device.getMaxOutputChannels(0), 0);
    EXPECT_EQ(device.getMaxInputChannels(-1), 0);
}

TEST_F(PortAudioNoDevices, HostApisAreChosenByTheirExactNames)
{
    struct Case
    {
        const wchar_t* name;
        PaHostApiTypeId type;
        const wchar_t* stored;
        bool onThisMachine;
    } cases[] = {
        {L"ALSA", paALSA, L"ALSA", true},
        {L"OSS", paOSS, L"OSS", true},
        {L"JACK", paJACK, L"JACK Audio Connection Kit", false}, // no JACK server runs
        {L"JACK Audio Connection Kit", paJACK, L"JACK Audio Connection Kit", false},
        {L"WASAPI", paWASAPI, L"Windows WASAPI", false},
        {L"DirectSound", paDirectSound, L"Windows DirectSound", false},
        {L"Core Audio", paCoreAudio, L"Core Audio", false},
        {L"WDM", paWDMKS, L"Windows WDM-KS", false},
        // Anything else is this platform's own API.
        {L"wasapi", paALSA, L"ALSA", true},
        {L"SDL", paALSA, L"ALSA", true},
        {L"", paALSA, L"ALSA", true},
    };
    PortAudioDevice device;
    // One device serves every case, so each setAPI replaces the previous choice; a stale choice
    // would show up in the next case's checks.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // A fresh capture per case, so each case sees only the lines of its own setAPI.
        LogCapture log;
        device.setAPI(c.name);
        EXPECT_EQ(device.getHostApiType(), c.type);
        EXPECT_EQ(device.getAPIName(), c.stored);
        EXPECT_TRUE(log.contains(L"PortAudioDevice: API set to " + std::wstring(c.stored)));
        // Exactly one of the two lines appears: the device list is logged when the API exists
        // here, and "Unable to set" is logged when it does not.
        EXPECT_EQ(log.contains(L"PortAudioDevice: Devices for " + std::wstring(c.stored) + L" API follow"),
                  c.onThisMachine);
        EXPECT_EQ(log.contains(L"PortAudioDevice: Unable to set\tAPI to " + std::wstring(c.stored)),
                  !c.onThisMachine);
    }
}

TEST_F(PortAudioNoDevices, StartFailsWhereThereIsNoDevice)
{
    struct Case
    {
        const wchar_t* api;
        const wchar_t* usingLine; // nullptr: not even tried
    } cases[] = {
        {L"ALSA", L"PortAudioDevice: Using ALSA API."},
        {L"OSS", L"PortAudioDevice: Using OSS API."},
        {L"JACK", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.api)));
        RampCallback callback;
        PortAudioDevice device;
        device.setAPI(c.api);
        device.setCallback(&callback);
        // Opened after setup, so only start's own lines are captured. For JACK start logs nothing
        // at all, which shows it gave up before trying to open a stream.
        LogCapture log;
        EXPECT_FALSE(device.start());
        EXPECT_FALSE(device.isRunning());
        if (c.usingLine)
        {
            EXPECT_TRUE(log.contains(c.usingLine));
            // Index -1 means no output device was found, and opening then fails with PortAudio's
            // invalid-device error.
            EXPECT_TRUE(log.contains(L"PortAudioDevice: Output device index = -1"));
            EXPECT_TRUE(log.contains(L"PortAudioDevice Error: Could not open stream."));
            EXPECT_TRUE(log.contains(L"Invalid device"));
        }
        else
        {
            EXPECT_TRUE(log.messages().empty());
        }
        device.stop(); // harmless when nothing runs
        // A failed start must never reach the callback.
        EXPECT_EQ(callback.written.load(), 0);
    }
}

TEST_F(PortAudioAlsaFile, ListsTheDefaultDeviceAndKeepsTheListsWhenAnApiIsMissing)
{
    LogCapture log;
    PortAudioDevice device;
    ASSERT_EQ(device.getOutputDevices(), std::vector<std::wstring>{L"default"});
    ASSERT_EQ(device.getInputDevices(), std::vector<std::wstring>{L"default"});
    EXPECT_EQ(device.getAPIs(), std::vector<std::wstring>{L"ALSA"});
    const int outputs = device.getMaxOutputChannels(0);
    EXPECT_GE(outputs, 2);
    EXPECT_GE(device.getMaxInputChannels(0), 1);
    // The channel count in the log line must match what getMaxOutputChannels reports for the same
    // device.
    EXPECT_TRUE(log.contains(L"\tOutput: default:channels=" + std::to_wstring(outputs) + L":id=0"));
    // The only device is index 0, so index 1 and a negative index both give 0.
    EXPECT_EQ(device.getMaxOutputChannels(1), 0);
    EXPECT_EQ(device.getMaxOutputChannels(-1), 0);
    EXPECT_EQ(device.getMaxInputChannels(1), 0);

    // An unavailable API keeps its full name, but the ALSA device lists and channel counts stay as
    // they were, and start fails.
    device.setAPI(L"JACK");
    EXPECT_EQ(device.getAPIName(), L"JACK Audio Connection Kit");
    EXPECT_EQ(device.getOutputDevices(), std::vector<std::wstring>{L"default"});
    EXPECT_EQ(device.getMaxOutputChannels(0), outputs);
    EXPECT_FALSE(device.start()); // JACK is not on this machine
}

TEST_F(PortAudioAlsaFile, ARampFromTheCallbackArrivesInTheFileAsFloatStereo)
{
    LogCapture log;
    RampCallback callback;
    PortAudioDevice device;
    device.setAPI(L"ALSA");
    device.setCallback(&callback);
    ASSERT_TRUE(device.start());
    EXPECT_TRUE(log.contains(L"PortAudioDevice: Using ALSA API."));
    EXPECT_TRUE(log.contains(L"PortAudioDevice: Input device index = 0"));
    EXPECT_TRUE(log.contains(L"PortAudioDevice: Output device index = 0"));
    EXPECT_TRUE(log.contains(L"PortAudioDevice: Stream started successfully"));
    // 44100 Hz is accepted, so there is no fallback to 48000 Hz.
    EXPECT_FALSE(log.contains(L"44100Hz samplerate not supported, using 48000Hz."));
    EXPECT_TRUE(device.isRunning());
    EXPECT_EQ(device.getSampleRate(), 44100.0);

    log.clear();
    // A second start while running returns false and logs nothing.
    EXPECT_FALSE(device.start()); // already running: nothing happens
    EXPECT_TRUE(log.messages().empty());
    // The null device takes blocks as fast as they come: stop after enough.
    const long wanted = 20000;
    // 20000 frames, waited for up to about five seconds.
    ASSERT_TRUE(waitForFrames(callback, wanted));
    device.stop();
    EXPECT_FALSE(device.isRunning());
    // Read after stop, so it bounds how many ramp frames the file can hold.
    const long played = callback.written.load();
    EXPECT_FALSE(callback.sawInput.load()); // output only: no input buffer

    const std::string bytes = FileBytes::read(raw);
    // Whole stereo frames only: 8 bytes per frame.
    ASSERT_EQ(bytes.size() % (2 * sizeof(float)), 0u);
    const std::vector<float> samples = floatsOf(bytes);
    // Silence that PortAudio primes the device with, then the ramp.
    size_t first = 0;
    // The ramp's first value, 1/65536, is not zero, so the leading zeros end exactly where the
    // ramp begins.
    while (first < samples.size() && samples[first] == 0.0f)
        ++first;
    // An even count means the ramp starts on a left sample.
    ASSERT_EQ(first % 2, 0u);
    // Everything after the silence must be ramp frames: at least the frames waited for, and no
    // more than the callback produced.
    const long frames = static_cast<long>((samples.size() - first) / 2);
    ASSERT_GE(frames, wanted);
    EXPECT_LE(frames, played);
    long mismatch = 0;
    // Walks until the first frame that differs. Frame 0 must be 1/65536 on the left and -1/65536
    // on the right, frame 1 must be 2/65536 and its negation, and so on.
    while (mismatch < frames && samples[first + 2 * mismatch] == rampValue(mismatch) &&
           samples[first + 2 * mismatch + 1] == -rampValue(mismatch))
        ++mismatch;
    EXPECT_EQ(mismatch, frames) << "the first frame that is not the ramp";

    // Stopped, it starts again.
    EXPECT_TRUE(device.start());
    // Stopped again, so the device is not left running.
    device.stop();
}

// Both a listed name and an unknown name must end up on output index 0.
TEST_F(PortAudioAlsaFile, ADeviceNameNotAmongTheDevicesOpensTheDefault)
{
    for (const wchar_t* name : {L"default", L"Speakers that are not there"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        LogCapture log;
        RampCallback callback;
        PortAudioDevice device;
        device.setDevices(L"Default", name);
        device.setCallback(&callback);
        ASSERT_TRUE(device.start());
        EXPECT_TRUE(log.contains(L"PortAudioDevice: Output device index = 0"));
        // One frame is enough to show that the stream really runs.
        EXPECT_TRUE(waitForFrames(callback, 1));
    }
}

// The tested counts 1, 6 and 0 are each refused before a stream opens; the default of two is the
// count that starts.
TEST_F(PortAudioAlsaFile, OnlyTwoOutputChannelsAreOpened)
{
    for (int outputs : {1, 6, 0})
    {
        SCOPED_TRACE(outputs);
        LogCapture log;
        RampCallback callback;
        PortAudioDevice device;
        device.setNumChannels(0, outputs);
        device.setCallback(&callback);
        EXPECT_FALSE(device.start());
        EXPECT_FALSE(device.isRunning());
        EXPECT_TRUE(log.contains(L"PortAudioDevice: Asked for " + std::to_wstring(outputs) +
                                 L" output channels; 2 are needed. Not starting."));
        EXPECT_FALSE(log.contains(L"PortAudioDevice: Stream started successfully"));
        EXPECT_EQ(callback.written.load(), 0);
    }
}
