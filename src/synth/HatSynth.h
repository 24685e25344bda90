#pragma once
// A short hi-hat: high-passed noise under a fast decay.

#include "src/synth/Synthesizer.h"

class HatSynth final : public Synthesizer
{
public:
    void render(float* buffer, int frames) override;
    void trigger(bool on, int sampleOffset, bool accent) override;

private:
    float envelope = 0.0f;
    float decayStep = 0.00018140589f; // 8 / 44100
    float lastNoise = 0.0f;
    float highPassCoef = 1.0f;
};
