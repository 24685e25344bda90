#pragma once
// A hand clap: a noise hit, quick re-hits and a low-passed tail.

#include "src/synth/Synthesizer.h"
#include "src/synth/SynthFilter.h"

class ClapSynth final : public Synthesizer
{
public:
    ClapSynth();

    void render(float* buffer, int frames) override;
    void trigger(bool on, int sampleOffset, bool accent) override;

private:
    int burstsLeft = 3;
    float envelope = 0.0f;
    float clapLevel = 1.0f;
    float decayStep = 0.00018140589f; // 8 / 44100
    SynthFilter filter;
};
