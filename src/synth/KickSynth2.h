#pragma once
// A kick drum: a sine whose pitch slides down as its envelope falls, through
// a tanh. Its one parameter, "Amplitude", is stored but does not change the
// sound.

#include "src/synth/MonophonicSynth.h"

class KickSynth2 final : public MonophonicSynth
{
public:
    KickSynth2();

    void render(float* buffer, int frames) override;
    // Ignored while a kick sounds; above 1680 Hz the kick starts higher.
    void noteOn(float frequency, int sampleOffset, float velocity) override;
    void setParameter(const std::wstring& name, float value, bool raw) override;
    void setParameters(const std::map<std::wstring, float>& values, float rate) override;
    int numParameters() override { return 1; }
    float getParameter(int) override { return amplitude; }
    std::wstring parameterName(int) override { return L"Amplitude"; }

private:
    int startOffset = 0;
    float envelope = 0.0f;
    float decayStep = 0.00018140589f; // 8 / 44100
    float oscX = 1.0f;
    float oscY = 0.0f;
    float oscCoef;
    float startCoefs[2];
    int startChoice = 0;
    float endCoef;
    float amplitude = 1.0f;
};
