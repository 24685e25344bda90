/*
 * Declares the SDL audio device behind the engine's AudioDevice interface: the application sets
 * channels, rate and a callback, then calls start, after which sdlAudioCallback reads the channel
 * count and callback on SDL's thread.
 */
#pragma once
// Audio output through SDL's default device: 32-bit float, 4096-frame
// blocks, pulled on SDL's audio thread. SDL's audio subsystem must be
// initialised by the application before start.

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "Zolkit/sound/AudioDevice.h"

class SDL2_0AudioDevice : public AudioDevice
{
public:
    SDL2_0AudioDevice();
    ~SDL2_0AudioDevice() override;

    SDL2_0AudioDevice(const SDL2_0AudioDevice&) = delete;
    SDL2_0AudioDevice& operator=(const SDL2_0AudioDevice&) = delete;

    void setCallback(AudioDeviceCallback* callback) override;
    void setNumChannels(int input, int output) override;
    void setSampleRate(double rate) override;
    void setAPI(const std::wstring& apiName) override;
    void setDevices(const std::wstring& inputDeviceName, const std::wstring& outputDeviceName) override;
    bool start() override;
    void stop() override;
    int getNumInputChannels() override;
    int getNumOutputChannels() override;
    double getSampleRate() override;
    std::wstring getAPIName() override;
    const std::vector<std::wstring>& getAPIs() override;
    const std::vector<std::wstring>& getInputDevices() override;
    const std::vector<std::wstring>& getOutputDevices() override;
    int getMaxInputChannels(int deviceIndex) override;
    int getMaxOutputChannels(int deviceIndex) override;

    // Frames per block requested from SDL.
    static const int blockFrames = 4096;

private:
    static void sdlAudioCallback(void* userdata, Uint8* stream, int length);

    // The spec requested, then replaced by the one obtained; cleared by stop and again at the next
    // start.
    std::unique_ptr<SDL_AudioSpec> spec;
    SDL_AudioDeviceID deviceId = 0;
    // Not owned; while it is null the audio thread writes silence.
    AudioDeviceCallback* callback = nullptr;
    int numInputChannels = 0;
    // Defaults used for the request; overwritten with the obtained values once a device opens.
    int numOutputChannels = 2;
    double sampleRate = 44100;
    std::vector<std::wstring> apiNames;
    std::vector<std::wstring> inputDeviceNames;
    std::vector<std::wstring> outputDeviceNames;
    // Guards start and stop so each acts once per open device.
    bool started = false;
};
