#pragma once
// Audio output through a PortAudio callback stream on a host API chosen by
// name ("ALSA", "OSS", "JACK", ...). The device is found by name among the
// API's devices; "Default" (and any name not found) opens the API's default
// output. The stream is always 32-bit float, interleaved, stereo.

#include <string>
#include <vector>

#include <portaudio.h>

#include "Zolkit/sound/AudioDevice.h"

class PortAudioDevice : public AudioDevice
{
public:
    PortAudioDevice();
    ~PortAudioDevice() override;

    PortAudioDevice(const PortAudioDevice&) = delete;
    PortAudioDevice& operator=(const PortAudioDevice&) = delete;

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
    // 0 for an index outside the current list.
    int getMaxInputChannels(int deviceIndex) override;
    int getMaxOutputChannels(int deviceIndex) override;

    // Read by tests.
    PaHostApiTypeId getHostApiType() const { return hostApiType; }
    bool isRunning() const { return streamRunning; }

private:
    static int streamCallback(const void* input, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags status, void* userData);
    // Global device index for the name among the chosen API's devices.
    PaDeviceIndex findDevice(const std::wstring& name, bool input) const;
    void logApiInUse() const;

    PaStream* stream = nullptr;
    AudioDeviceCallback* callback = nullptr;
    std::wstring inputDeviceName = L"Default";
    std::wstring outputDeviceName = L"Default";
    int numInputChannels = 0;
    int numOutputChannels = 2;
    double sampleRate = 44100;
    PaHostApiTypeId hostApiType = paALSA;
    std::wstring apiName;
    std::vector<std::wstring> apiNames;
    std::vector<std::wstring> inputDeviceNames;
    std::vector<std::wstring> outputDeviceNames;
    std::vector<int> inputDeviceChannels;
    std::vector<int> outputDeviceChannels;
    bool streamRunning = false;
    bool initialised = false;
    // Samples per frame of the open stream: what the stream callback clears.
    int streamChannels = 0;
};
