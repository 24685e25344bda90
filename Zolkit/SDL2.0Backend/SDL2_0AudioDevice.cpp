#include "Zolkit/SDL2.0Backend/SDL2_0AudioDevice.h"

SDL2_0AudioDevice::SDL2_0AudioDevice()
    : apiNames{L"SDL 2.0"}, inputDeviceNames{L"SDL Input"}, outputDeviceNames{L"SDL Output"}
{
}
SDL2_0AudioDevice::~SDL2_0AudioDevice() {}
void SDL2_0AudioDevice::setCallback(AudioDeviceCallback* c) { callback = c; }
void SDL2_0AudioDevice::setNumChannels(int input, int output)
{
    numInputChannels = input;
    numOutputChannels = output;
}
void SDL2_0AudioDevice::setSampleRate(double rate) { sampleRate = rate; }
void SDL2_0AudioDevice::setAPI(const std::wstring&) {}
void SDL2_0AudioDevice::setDevices(const std::wstring&, const std::wstring&) {}
bool SDL2_0AudioDevice::start() { return false; }
void SDL2_0AudioDevice::stop() {}
int SDL2_0AudioDevice::getNumInputChannels() { return numInputChannels; }
int SDL2_0AudioDevice::getNumOutputChannels() { return numOutputChannels; }
double SDL2_0AudioDevice::getSampleRate() { return sampleRate; }
std::wstring SDL2_0AudioDevice::getAPIName() { return L"SDL 2.0"; }
const std::vector<std::wstring>& SDL2_0AudioDevice::getAPIs() { return apiNames; }
const std::vector<std::wstring>& SDL2_0AudioDevice::getInputDevices() { return inputDeviceNames; }
const std::vector<std::wstring>& SDL2_0AudioDevice::getOutputDevices() { return outputDeviceNames; }
int SDL2_0AudioDevice::getMaxInputChannels(int) { return 2; }
int SDL2_0AudioDevice::getMaxOutputChannels(int) { return 2; }
void SDL2_0AudioDevice::sdlAudioCallback(void*, Uint8*, int) {}
