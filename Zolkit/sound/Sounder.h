#pragma once
// The music engine's face towards the application: the audio device's
// callback hands every block to render; the loading screen hands over any
// sound files it loads. The three fields are filled by the application from
// the audio device and are informational only.

#include <memory>

class SoundFileLoader;

class Sounder
{
public:
    virtual ~Sounder() = default;

    // Fills output with frames interleaved frames. Called on the audio thread.
    virtual void render(const float* input, float* output, int frames) = 0;

    // Takes a loaded sound file (may be empty).
    virtual void addSound(std::shared_ptr<SoundFileLoader> loader) = 0;

    int numInputChannels = 0;
    int numOutputChannels = 2;
    double sampleRate = 44100.0;
};
