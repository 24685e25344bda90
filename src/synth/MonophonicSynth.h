#pragma once
// A one-voice synthesiser held by value inside its owner. The owner reads
// `playing` to skip idle voices and to find a free one.

#include <map>
#include <string>

class MonophonicSynth
{
public:
    bool playing = false;

    virtual ~MonophonicSynth() = default;
    // Adds this voice's output to both channels of an interleaved stereo block.
    virtual void render(float* buffer, int frames) = 0;
    virtual void noteOn(float frequency, int sampleOffset, float velocity) = 0;
    virtual void setParameter(const std::wstring& name, float value, bool raw) = 0;
    virtual void setParameters(const std::map<std::wstring, float>& values, float rate) = 0;
    virtual int numParameters() = 0;
    virtual float getParameter(int index) = 0;
    virtual std::wstring parameterName(int index) = 0;
};
