/*
 * Plays sound through PortAudio. The constructor initialises the library, lists the host APIs that
 * have devices and selects the platform's default API, and setAPI caches that API's device names
 * and channel counts. Callback, channels, rate, API and device names are only stored until start,
 * which resolves device names to indices and opens and starts a float32 stream. streamCallback
 * runs on PortAudio's thread, zeroes the buffer and lets the callback fill it; stop closes the
 * stream, and the destructor also terminates the library.
 */
#include "Zolkit/sound/PortAudioDevice.h"

#include <cstring>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Platform.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "Zolkit/sound/DenormalGuard.h"

namespace
{
// Maps a name from the user or the settings (accepted) to a PortAudio type and to the name that is
// kept and shown (stored); several spellings share one stored name.
struct HostApiName
{
    const wchar_t* accepted;
    PaHostApiTypeId type;
    const wchar_t* stored;
};

// Names are matched exactly, case and all.
const HostApiName hostApiNames[] = {
    {L"DirectSound", paDirectSound, L"Windows DirectSound"},
    {L"Windows DirectSound", paDirectSound, L"Windows DirectSound"},
    {L"MME", paMME, L"MME"},
    {L"ASIO", paASIO, L"ASIO"},
    {L"CoreAudio", paCoreAudio, L"Core Audio"},
    {L"Core Audio", paCoreAudio, L"Core Audio"},
    {L"OSS", paOSS, L"OSS"},
    {L"ALSA", paALSA, L"ALSA"},
    {L"WDM", paWDMKS, L"Windows WDM-KS"},
    {L"Windows WDM-KS", paWDMKS, L"Windows WDM-KS"},
    {L"JACK", paJACK, L"JACK Audio Connection Kit"},
    {L"JACK Audio Connection Kit", paJACK, L"JACK Audio Connection Kit"},
    {L"WASAPI", paWASAPI, L"Windows WASAPI"},
    {L"Windows WASAPI", paWASAPI, L"Windows WASAPI"},
};

// Linear search; an unknown name, including one that differs only in case, gives null.
const HostApiName* findHostApi(const std::wstring& name)
{
    for (const HostApiName& entry : hostApiNames)
        if (name == entry.accepted)
            return &entry;
    return nullptr;
}

std::wstring paText(PaError error)
{
    const char* text = Pa_GetErrorText(error);
    return Utf8Conversion::toWide(text ? text : "");
}

// The only layout the music writes: two interleaved samples per frame.
const int requiredOutputChannels = 2;
}

PortAudioDevice::PortAudioDevice()
{
    // On failure initialised stays false: the API list stays empty, setAPI makes no queries, and
    // start always returns false.
    if (Pa_Initialize() != paNoError)
    {
        ZLOG(L"PortAudioDevice Error: Could not initialise.");
    }
    else
    {
        initialised = true;
        const PaHostApiIndex count = Pa_GetHostApiCount();
        for (PaHostApiIndex i = 0; i < count; ++i)
        {
            const PaHostApiInfo* info = Pa_GetHostApiInfo(i);
            // Only APIs with at least one device are offered.
            if (info && info->deviceCount > 0)
                apiNames.push_back(Utf8Conversion::toWide(info->name ? info->name : ""));
        }
    }
    // Runs even when initialisation failed, so the default API's type and name are still recorded.
    setAPI(Platform::defaultAudioApiName());
}

PortAudioDevice::~PortAudioDevice()
{
    stop();
    if (initialised)
        Pa_Terminate();
}

void PortAudioDevice::setCallback(AudioDeviceCallback* c) { callback = c; }

void PortAudioDevice::setNumChannels(int input, int output)
{
    numInputChannels = input;
    numOutputChannels = output;
}

void PortAudioDevice::setSampleRate(double rate) { sampleRate = rate; }

// An unknown name falls back to the platform default; type and name are set even when that API is
// absent on this machine.
void PortAudioDevice::setAPI(const std::wstring& name)
{
    const HostApiName* entry = findHostApi(name);
    if (!entry)
        entry = findHostApi(Platform::defaultAudioApiName()); // this platform's own API
    hostApiType = entry->type;
    apiName = entry->stored;
    ZLOG(L"PortAudioDevice: API set to " << apiName);

    const PaHostApiIndex index = initialised ? Pa_HostApiTypeIdToHostApiIndex(hostApiType) : -1;
    const PaHostApiInfo* info = index >= 0 ? Pa_GetHostApiInfo(index) : nullptr;
    if (!info)
    {
        // The old device lists stay.
        ZLOG(L"PortAudioDevice: Unable to set\tAPI to " << apiName);
        return;
    }

    // The lists are rebuilt from scratch. A device with both inputs and outputs appears in both
    // lists, and each channel vector shares its name vector's positions, which getMaxInputChannels
    // and getMaxOutputChannels rely on.
    inputDeviceNames.clear();
    outputDeviceNames.clear();
    inputDeviceChannels.clear();
    outputDeviceChannels.clear();
    ZLOG(L"PortAudioDevice: Devices for " << apiName << L" API follow");
    for (int i = 0; i < info->deviceCount; ++i)
    {
        const PaDeviceIndex id = Pa_HostApiDeviceIndexToDeviceIndex(index, i);
        const PaDeviceInfo* device = Pa_GetDeviceInfo(id);
        if (!device)
            continue;
        const std::wstring deviceName = Utf8Conversion::toWide(device->name ? device->name : "");
        if (device->maxInputChannels > 0)
        {
            inputDeviceNames.push_back(deviceName);
            inputDeviceChannels.push_back(device->maxInputChannels);
            ZLOG(L"\tInput: " << deviceName << L":channels=" << device->maxInputChannels << L":id=" << id);
        }
        if (device->maxOutputChannels > 0)
        {
            outputDeviceNames.push_back(deviceName);
            outputDeviceChannels.push_back(device->maxOutputChannels);
            ZLOG(L"\tOutput: " << deviceName << L":channels=" << device->maxOutputChannels << L":id=" << id);
        }
    }
}

void PortAudioDevice::setDevices(const std::wstring& input, const std::wstring& output)
{
    // Only stored: start resolves them through findDevice, so a name that no longer matches falls
    // back to the API's default device.
    inputDeviceName = input;
    outputDeviceName = output;
}

// Matches the exact UTF-8 name within the current API only; "Default", or no match, gives that
// API's default input or output device, which can be paNoDevice. A missing API gives paNoDevice.
PaDeviceIndex PortAudioDevice::findDevice(const std::wstring& name, bool input) const
{
    const PaHostApiIndex index = Pa_HostApiTypeIdToHostApiIndex(hostApiType);
    const PaHostApiInfo* info = index >= 0 ? Pa_GetHostApiInfo(index) : nullptr;
    if (!info)
        return paNoDevice;
    const PaDeviceIndex fallback = input ? info->defaultInputDevice : info->defaultOutputDevice;
    if (name == L"Default")
        return fallback;
    const std::string wanted = Utf8Conversion::toUtf8(name);
    for (int i = 0; i < info->deviceCount; ++i)
    {
        const PaDeviceIndex id = Pa_HostApiDeviceIndexToDeviceIndex(index, i);
        const PaDeviceInfo* device = Pa_GetDeviceInfo(id);
        if (device && device->name && wanted == device->name)
            return id;
    }
    return fallback;
}

void PortAudioDevice::logApiInUse() const
{
    switch (hostApiType)
    {
    case paDirectSound: ZLOG(L"PortAudioDevice: Using DirectSound API."); break;
    case paMME: ZLOG(L"PortAudioDevice: Using MME API."); break;
    case paASIO: ZLOG(L"PortAudioDevice: Using ASIO API."); break;
    case paCoreAudio: ZLOG(L"PortAudioDevice: Using CoreAudio API."); break;
    case paOSS: ZLOG(L"PortAudioDevice: Using OSS API."); break;
    case paALSA: ZLOG(L"PortAudioDevice: Using ALSA API."); break;
    case paWDMKS: ZLOG(L"PortAudioDevice: Using WDM API."); break;
    case paJACK: ZLOG(L"PortAudioDevice: Using JACK API."); break;
    case paWASAPI: ZLOG(L"PortAudioDevice: Using WASAPI API."); break;
    default: ZLOG(L"PortAudioDevice: Using unknown API. Type ID = " << static_cast<int>(hostApiType)); break;
    }
}

bool PortAudioDevice::start()
{
    // Refuses a second start while a stream runs.
    if (!initialised || streamRunning)
        return false;
    if (Pa_HostApiTypeIdToHostApiIndex(hostApiType) < 0)
        return false; // the chosen API is not on this machine
    logApiInUse();

    // The stream callback and the music write exactly two samples per frame.
    if (numOutputChannels != requiredOutputChannels)
    {
        ZLOG(L"PortAudioDevice: Asked for " << numOutputChannels << L" output channels; "
                                            << requiredOutputChannels << L" are needed. Not starting.");
        return false;
    }

    PaStreamParameters inputParameters;
    std::memset(&inputParameters, 0, sizeof(inputParameters));
    inputParameters.device = findDevice(inputDeviceName, true);
    inputParameters.channelCount = numInputChannels;
    inputParameters.sampleFormat = paFloat32;
    // Pa_GetDeviceInfo gives null for paNoDevice, and the suggested latency is then 0.0.
    const PaDeviceInfo* inputInfo = Pa_GetDeviceInfo(inputParameters.device);
    inputParameters.suggestedLatency = inputInfo ? inputInfo->defaultLowInputLatency : 0.0;
    inputParameters.hostApiSpecificStreamInfo = nullptr;
    ZLOG(L"PortAudioDevice: Input device index = " << inputParameters.device);

    PaStreamParameters outputParameters;
    std::memset(&outputParameters, 0, sizeof(outputParameters));
    outputParameters.device = findDevice(outputDeviceName, false);
    outputParameters.channelCount = numOutputChannels;
    outputParameters.sampleFormat = paFloat32;
    const PaDeviceInfo* outputInfo = Pa_GetDeviceInfo(outputParameters.device);
    outputParameters.suggestedLatency = outputInfo ? outputInfo->defaultLowOutputLatency : 0.0;
    outputParameters.hostApiSpecificStreamInfo = nullptr;
    ZLOG(L"PortAudioDevice: Output device index = " << outputParameters.device);

    // Only a sample-rate rejection switches to 48000 Hz, and other results of the check are
    // ignored here. The new rate stays in sampleRate, so getSampleRate reports it afterwards.
    if (Pa_IsFormatSupported(nullptr, &outputParameters, sampleRate) == paInvalidSampleRate)
    {
        ZLOG(L"44100Hz samplerate not supported, using 48000Hz.");
        sampleRate = 48000;
        if (Pa_IsFormatSupported(nullptr, &outputParameters, sampleRate) == paInvalidSampleRate)
            ZLOG(L"48000Hz not supported either?");
    }

    // Copied before the open so the callback thread reads a count that stays fixed for the
    // stream's life, even if setNumChannels is called meanwhile.
    streamChannels = numOutputChannels;
    // Input is requested only when input channels were asked for; frames per buffer is left to
    // PortAudio, so the callback's frame count can vary.
    PaError error = Pa_OpenStream(&stream, numInputChannels > 0 ? &inputParameters : nullptr, &outputParameters,
                                  sampleRate, paFramesPerBufferUnspecified, paNoFlag,
                                  &PortAudioDevice::streamCallback, this);
    if (error != paNoError)
    {
        stream = nullptr;
        ZLOG(L"PortAudioDevice Error: Could not open stream.");
        ZLOG(paText(error));
        return false;
    }
    if (Pa_StartStream(stream) != paNoError)
    {
        ZLOG(L"PortAudioDevice Error: Could not start stream.");
        // A stream that opened but would not start is closed, and streamRunning stays false.
        Pa_CloseStream(stream);
        stream = nullptr;
        return false;
    }
    ZLOG(L"PortAudioDevice: Stream started successfully");
    streamRunning = true;
    return true;
}

void PortAudioDevice::stop()
{
    if (!initialised || !streamRunning)
        return;
    // Pa_StopStream lets pending buffers finish; the stream is then closed and forgotten.
    Pa_StopStream(stream);
    Pa_CloseStream(stream);
    stream = nullptr;
    streamRunning = false;
}

int PortAudioDevice::getNumInputChannels() { return numInputChannels; }

int PortAudioDevice::getNumOutputChannels() { return numOutputChannels; }

double PortAudioDevice::getSampleRate() { return sampleRate; }

std::wstring PortAudioDevice::getAPIName() { return apiName; }

const std::vector<std::wstring>& PortAudioDevice::getAPIs() { return apiNames; }

const std::vector<std::wstring>& PortAudioDevice::getInputDevices() { return inputDeviceNames; }

const std::vector<std::wstring>& PortAudioDevice::getOutputDevices() { return outputDeviceNames; }

// deviceIndex is a position in getInputDevices' list, not a PortAudio device index; out of range
// gives 0.
int PortAudioDevice::getMaxInputChannels(int deviceIndex)
{
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= inputDeviceChannels.size())
        return 0;
    return inputDeviceChannels[static_cast<size_t>(deviceIndex)];
}

int PortAudioDevice::getMaxOutputChannels(int deviceIndex)
{
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= outputDeviceChannels.size())
        return 0;
    return outputDeviceChannels[static_cast<size_t>(deviceIndex)];
}

// PortAudio's callback thread: no allocation, no lock, no log. The callback
// and the channel count are fixed while the stream runs.
int PortAudioDevice::streamCallback(const void* input, void* output, unsigned long frames,
                                    const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData)
{
    PortAudioDevice* device = static_cast<PortAudioDevice*>(userData);
    float* samples = static_cast<float*>(output);
    // Zeroed first, so with no callback, or one that writes nothing, the device plays silence.
    // Example: 512 frames × 2 channels × 4 bytes = 4096 bytes.
    std::memset(samples, 0, frames * static_cast<unsigned long>(device->streamChannels) * sizeof(float));
    if (device->callback)
    {
        // Flushes denormals only around the user callback; the thread's previous mode returns when
        // the guard ends.
        DenormalGuard denormals;
        device->callback->audioCallback(static_cast<const float*>(input), samples, static_cast<int>(frames));
    }
    return paContinue;
}
