/*
 * Plays the game's sound through SDL's default output. start asks for 32-bit float samples at the
 * stored rate, with as many channels as the larger of the two counts. It accepts only a stereo
 * device, stores what SDL granted so the getters report it, and unpauses the device. SDL then
 * pulls each block through sdlAudioCallback, which hands the buffer in place to the registered
 * callback. stop pauses and closes the device, and is also run on destruction; setters take effect
 * only at the next start, and the API and device choices are ignored.
 */
#include "Zolkit/SDL2.0Backend/SDL2_0AudioDevice.h"

#include <cstring>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "Zolkit/sound/DenormalGuard.h"

SDL2_0AudioDevice::SDL2_0AudioDevice()
    : apiNames{L"SDL 2.0"}, inputDeviceNames{L"SDL Input"}, outputDeviceNames{L"SDL Output"}
{
}

// stop returns at once when nothing was started, so destroying a device that never started does
// nothing more.
SDL2_0AudioDevice::~SDL2_0AudioDevice() { stop(); }

void SDL2_0AudioDevice::setCallback(AudioDeviceCallback* c) { callback = c; }

void SDL2_0AudioDevice::setNumChannels(int input, int output)
{
    numInputChannels = input;
    numOutputChannels = output;
}

void SDL2_0AudioDevice::setSampleRate(double rate) { sampleRate = rate; }

void SDL2_0AudioDevice::setAPI(const std::wstring&) {} // SDL chooses its own driver

void SDL2_0AudioDevice::setDevices(const std::wstring&, const std::wstring&) {} // SDL's default output

bool SDL2_0AudioDevice::start()
{
    // A second start while running returns false and leaves the open device as it is.
    if (started)
        return false;
    spec.reset(); // a spec left from a failed start

    std::unique_ptr<SDL_AudioSpec> requested(new SDL_AudioSpec());
    // Zeroed first so the fields not set below, such as silence and size, hold zero when SDL reads
    // the spec.
    std::memset(requested.get(), 0, sizeof(SDL_AudioSpec));
    requested->freq = static_cast<int>(sampleRate);
    requested->format = AUDIO_F32LSB;
    // Example: 0 input and 2 output channels request 2 channels.
    requested->channels = static_cast<Uint8>(numInputChannels > numOutputChannels ? numInputChannels : numOutputChannels);
    requested->samples = blockFrames;
    requested->callback = &SDL2_0AudioDevice::sdlAudioCallback;
    requested->userdata = this;
    spec = std::move(requested);

    ZLOG(L"SDL2.0AudioDevice: Desired audioSpec: " << numInputChannels << L"(in) " << numOutputChannels
                                                   << L"(out); samplerate: " << sampleRate);

    SDL_AudioSpec obtained;
    std::memset(&obtained, 0, sizeof(obtained));
    // No allowed changes are passed, so SDL is asked to hold to the requested spec; an id of zero
    // means the open failed.
    deviceId = SDL_OpenAudioDevice(nullptr, 0, spec.get(), &obtained, 0);
    if (deviceId == 0)
    {
        ZLOG(L"SDL2.0AudioDevice: Could not open audio device:" << Utf8Conversion::toWide(SDL_GetError()));
        return false;
    }

    // Every block is written as two samples per frame: another layout would
    // be misread by the callback's frame count and by the music.
    if (obtained.channels != 2)
    {
        ZLOG(L"SDL2.0AudioDevice: Audio device has " << static_cast<int>(obtained.channels)
                                                    << L" output channels; 2 are needed. Not using it.");
        SDL_CloseAudioDevice(deviceId);
        deviceId = 0;
        return false;
    }

    const bool different = obtained.freq != spec->freq || obtained.format != spec->format ||
                           obtained.channels != spec->channels || obtained.samples != spec->samples;
    *spec = obtained;
    numInputChannels = obtained.channels;
    numOutputChannels = obtained.channels;
    sampleRate = obtained.freq;
    if (different)
        ZLOG(L"SDL2.0AudioDevice: Obtained audioSpec different to requested.");

    // SDL opens devices paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(deviceId, 0);
    started = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    ZLOG(L"SDL2.0AudioDevice: Audio started. Using device: " << Utf8Conversion::toWide(driver ? driver : ""));
    return true;
}

void SDL2_0AudioDevice::stop()
{
    if (!started)
        return;
    // Pausing first stops further callbacks before the device is closed.
    SDL_PauseAudioDevice(deviceId, 1);
    SDL_CloseAudioDevice(deviceId);
    deviceId = 0;
    spec.reset();
    started = false;
}

int SDL2_0AudioDevice::getNumInputChannels() { return numInputChannels; }

int SDL2_0AudioDevice::getNumOutputChannels() { return numOutputChannels; }

double SDL2_0AudioDevice::getSampleRate() { return sampleRate; }

std::wstring SDL2_0AudioDevice::getAPIName() { return L"SDL 2.0"; }

const std::vector<std::wstring>& SDL2_0AudioDevice::getAPIs() { return apiNames; }

const std::vector<std::wstring>& SDL2_0AudioDevice::getInputDevices() { return inputDeviceNames; }

const std::vector<std::wstring>& SDL2_0AudioDevice::getOutputDevices() { return outputDeviceNames; }

int SDL2_0AudioDevice::getMaxInputChannels(int) { return 2; }

int SDL2_0AudioDevice::getMaxOutputChannels(int) { return 2; }

// SDL's audio thread: no allocation, no lock, no log.
void SDL2_0AudioDevice::sdlAudioCallback(void* userdata, Uint8* stream, int length)
{
    SDL2_0AudioDevice* device = static_cast<SDL2_0AudioDevice*>(userdata);
    float* samples = reinterpret_cast<float*>(stream);
    const int channels = device->numOutputChannels;
    // Without channels or a callback the block is filled with silence rather than left as SDL
    // handed it over.
    if (channels < 1 || !device->callback)
    {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    // Bytes to frames: four bytes per float sample, then divided by the channel count; e.g. 32768
    // bytes in stereo give 4096 frames.
    const int frames = (length / 4) / channels;
    DenormalGuard denormals;
    // The same buffer is passed as input and output, so the callback writes the block in place.
    device->callback->audioCallback(samples, samples, frames);
}
