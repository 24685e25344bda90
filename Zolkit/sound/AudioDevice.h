#pragma once
// An output device that pulls interleaved 32-bit float frames (left first)
// from its callback on the device's own thread. Devices are held by shared
// pointers; the callback object is not owned and must outlive the started
// period.

#include <string>
#include <vector>

class AudioDeviceCallback
{
public:
    virtual ~AudioDeviceCallback() {}

    // Fill `output` with `frames` interleaved frames; `input` holds captured
    // frames when the device has inputs (it may be the same buffer as output).
    virtual void audioCallback(const float* input, float* output, int frames) = 0;
};

class AudioDevice
{
public:
    virtual ~AudioDevice() {}

    virtual void setCallback(AudioDeviceCallback* callback) = 0;
    // Channel counts and rate to request at the next start.
    virtual void setNumChannels(int input, int output) = 0;
    virtual void setSampleRate(double rate) = 0;
    virtual void setAPI(const std::wstring& apiName) = 0;
    virtual void setDevices(const std::wstring& inputDeviceName, const std::wstring& outputDeviceName) = 0;
    // Opens and starts the stream; true when sound is running.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual int getNumInputChannels() = 0;
    virtual int getNumOutputChannels() = 0;
    virtual double getSampleRate() = 0;
    virtual std::wstring getAPIName() = 0;
    virtual const std::vector<std::wstring>& getAPIs() = 0;
    virtual const std::vector<std::wstring>& getInputDevices() = 0;
    virtual const std::vector<std::wstring>& getOutputDevices() = 0;
    virtual int getMaxInputChannels(int deviceIndex) = 0;
    virtual int getMaxOutputChannels(int deviceIndex) = 0;
};
