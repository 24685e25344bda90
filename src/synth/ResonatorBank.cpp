#include "src/synth/ResonatorBank.h"

#include "Zolkit/sound/DenormalGuard.h"
#include "Zolkit/sound/StereoChunks.h"

namespace
{
// Periods the lines can hold: the spline reads up to three frames behind the
// read position and one ahead, and the read position must stay within one
// wrap of the line.
const float lowestHz = 44100.0f / static_cast<float>(ResonatorBank::lineFrames - 8);
const float highestHz = 22050.0f;
}

ResonatorBank::ResonatorBank() : busL(lineFrames, 0.0f), busR(lineFrames, 0.0f)
{
    for (Resonator& r : resonators)
    {
        r.resL.assign(lineFrames, 0.0f);
        r.resR.assign(lineFrames, 0.0f);
    }
}

void ResonatorBank::setFrequency(int index, float hz)
{
    if (index < 0 || index >= numResonators)
        return;
    if (!(hz >= lowestHz))
        hz = lowestHz; // also when not a number
    if (hz > highestHz)
        hz = highestHz;
    Resonator& r = resonators[index];
    r.resFrequency = hz;
    r.targetPeriod = 44100.0f / hz;
    r.periodStep = (r.targetPeriod - r.period) / r.glideFrames;
}

void ResonatorBank::setMix(float mix) { bankMix = mix; }

void ResonatorBank::setLevel(float level) { bankLevel = level; }

float ResonatorBank::getPeriod(int index) const
{
    if (index < 0 || index >= numResonators)
        return 0.0f;
    return resonators[index].period;
}

void ResonatorBank::process(float* block, int frames)
{
    DenormalGuard denormals;
    forEachStereoChunk(block, frames, lineFrames, [this](float* chunk, int n) { processChunk(chunk, n); });
}

namespace
{
inline float bspline(float p0, float p1, float p2, float p3, float t)
{
    const float sixth = 0.16666667f;
    const float twoThirds = 0.66666669f;
    const float c3 = (p3 - p0) * sixth + (p1 - p2) / 2.0f;
    const float c2 = (p0 + p2) / 2.0f - p1;
    const float c1 = (p2 - p0) / 2.0f;
    const float c0 = (p0 + p2) * sixth + twoThirds * p1;
    return ((c3 * t + c2) * t + c1) * t + c0;
}

inline int advance(int i) { return i + 1 == ResonatorBank::lineFrames ? 0 : i + 1; }
}

void ResonatorBank::processChunk(float* block, int frames)
{
    for (int f = 0; f < frames; ++f)
    {
        busL[f] = 0.0f;
        busR[f] = 0.0f;
    }

    for (Resonator& r : resonators)
    {
        int j = static_cast<int>(r.resReadPos);
        int k = j - 2;
        int l = j - 1;
        if (k < 0)
            k += lineFrames;
        if (l < 0)
            l += lineFrames;
        int m = (j + 1) % lineFrames;
        float* lineL = r.resL.data();
        float* lineR = r.resR.data();
        for (int f = 0; f < frames; ++f)
        {
            const float t = r.resReadPos - static_cast<float>(static_cast<int>(r.resReadPos));
            const float inL = block[2 * f];
            const float inR = block[2 * f + 1];

            lineL[r.resWritePos] = inL;
            const float vL = bspline(lineL[k], lineL[l], lineL[j], lineL[m], t);
            lineL[r.resWritePos] = ((inL + vL * r.resFeedback) + 1e-18f) - 1e-18f;
            busL[f] += (vL + inL) * r.resGain;

            lineR[r.resWritePos] = inR;
            const float vR = bspline(lineR[k], lineR[l], lineR[j], lineR[m], t);
            lineR[r.resWritePos] = ((inR + vR * r.resFeedback) + 1e-18f) - 1e-18f;
            busR[f] += (vR + inR) * r.resGain;

            r.resWritePos = advance(r.resWritePos);
            k = advance(k);
            l = advance(l);
            j = advance(j);
            m = advance(m);

            if (r.period != r.targetPeriod)
            {
                r.period += r.periodStep;
                if ((r.periodStep >= 0.0f && r.period >= r.targetPeriod) ||
                    (r.periodStep < 0.0f && r.period <= r.targetPeriod))
                    r.period = r.targetPeriod;
            }
            r.resReadPos = static_cast<float>(r.resWritePos) - r.period;
            if (r.resReadPos < 0.0f)
                r.resReadPos += static_cast<float>(lineFrames);
        }
    }

    const float wetGain = bankMix * bankLevel;
    const float dry = 1.0f - bankMix;
    for (int f = 0; f < frames; ++f)
    {
        const float xL = wetGain * busL[f] + dry * block[2 * f];
        const float outL = xL - dcInL + bankDcCoef * dcOutL;
        dcInL = xL;
        dcOutL = outL;
        block[2 * f] = outL;

        const float xR = wetGain * busR[f] + dry * block[2 * f + 1];
        const float outR = xR - dcInR + bankDcCoef * dcOutR;
        dcInR = xR;
        dcOutR = outR;
        block[2 * f + 1] = outR;
    }
}
