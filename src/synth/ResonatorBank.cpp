/*
 * Runs a bank of tuned feedback combs over an interleaved stereo block. Each resonator writes its
 * input plus fed-back output into its own left and right circular lines. It reads one period
 * behind the write point through a cubic B-spline and adds that to a shared bus. The bus is mixed
 * with the dry signal and passed through a DC blocker. A frequency change sets a target period,
 * which the per-frame loop approaches by a fixed step.
 */
#include "src/synth/ResonatorBank.h"

#include "Zolkit/sound/DenormalGuard.h"
#include "Zolkit/sound/StereoChunks.h"

namespace
{
// Periods the lines can hold: the spline reads up to three frames behind the
// read position and one ahead, and the read position must stay within one
// wrap of the line.
const float lowestHz = 44100.0f / static_cast<float>(ResonatorBank::lineFrames - 8);
// At 22050 Hz the period is 2 frames.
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
    // The step is taken from the current period, so a retune during a glide starts from wherever
    // the period is.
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
    // Chunks are at most lineFrames long, because the buses hold only that many frames.
    forEachStereoChunk(block, frames, lineFrames, [this](float* chunk, int n) { processChunk(chunk, n); });
}

namespace
{
// Left and right side by side: each lane does its channel's own operations.
typedef float F2 __attribute__((vector_size(8)));

// A uniform cubic B-spline in Horner form. It smooths rather than passing through the points, so
// at t = 0 it gives (p0 + 4·p1 + p2)/6.
inline F2 bspline(F2 p0, F2 p1, F2 p2, F2 p3, float t)
{
    const float sixth = 0.16666667f;
    const float twoThirds = 0.66666669f;
    const F2 c3 = (p3 - p0) * sixth + (p1 - p2) / 2.0f;
    const F2 c2 = (p0 + p2) / 2.0f - p1;
    const F2 c1 = (p2 - p0) / 2.0f;
    const F2 c0 = (p0 + p2) * sixth + twoThirds * p1;
    return ((c3 * t + c2) * t + c1) * t + c0;
}

// Steps a line index with wraparound, without a division.
inline int advance(int i) { return i + 1 == ResonatorBank::lineFrames ? 0 : i + 1; }
}

void ResonatorBank::processChunk(float* block, int frames)
{
    float* __restrict bankL = busL.data();
    float* __restrict bankR = busR.data();
    for (int f = 0; f < frames; ++f)
    {
        bankL[f] = 0.0f;
        bankR[f] = 0.0f;
    }

    for (Resonator& r : resonators)
    {
        // The resonator's state in locals: the line and block stores cannot
        // then be taken to change it.
        float readPos = r.resReadPos;
        float period = r.period;
        int writePos = r.resWritePos;
        const float step = r.periodStep;
        const float targetPeriod = r.targetPeriod;
        const float feedback = r.resFeedback;
        const float gain = r.resGain;
        // The four spline indices are set from the read position once per chunk and then step
        // along with the write position; only t follows readPos every frame.
        int j = static_cast<int>(readPos);
        int k = j - 2;
        int l = j - 1;
        if (k < 0)
            k += lineFrames;
        if (l < 0)
            l += lineFrames;
        int m = (j + 1) % lineFrames;
        float* __restrict lineL = r.resL.data();
        float* __restrict lineR = r.resR.data();
        for (int f = 0; f < frames; ++f)
        {
            const float t = readPos - static_cast<float>(static_cast<int>(readPos));
            const F2 in = {block[2 * f], block[2 * f + 1]};

            lineL[writePos] = in[0];
            lineR[writePos] = in[1];
            const F2 v = bspline(F2{lineL[k], lineR[k]}, F2{lineL[l], lineR[l]}, F2{lineL[j], lineR[j]},
                                 F2{lineL[m], lineR[m]}, t);
            // Adding and then subtracting 1e-18 flushes tiny values to zero. For example, 1e-30 +
            // 1e-18 rounds to 1e-18, and the difference is then 0, which keeps a decaying line out
            // of denormals.
            const F2 kept = ((in + v * feedback) + 1e-18f) - 1e-18f;
            lineL[writePos] = kept[0];
            lineR[writePos] = kept[1];
            const F2 wet = (v + in) * gain;
            bankL[f] += wet[0];
            bankR[f] += wet[1];

            writePos = advance(writePos);
            k = advance(k);
            l = advance(l);
            j = advance(j);
            m = advance(m);

            // The period moves one step per frame and is clamped at the target from either side.
            if (period != targetPeriod)
            {
                period += step;
                if ((step >= 0.0f && period >= targetPeriod) || (step < 0.0f && period <= targetPeriod))
                    period = targetPeriod;
            }
            // The read position is recomputed from the write position every frame, so a change of
            // period moves it at once.
            readPos = static_cast<float>(writePos) - period;
            if (readPos < 0.0f)
                readPos += static_cast<float>(lineFrames);
        }
        r.resReadPos = readPos;
        r.period = period;
        r.resWritePos = writePos;
    }

    // With mix 0.33 and level 0.025, as the sounder sets them, the bus is scaled by 0.00825 and
    // the dry input by 0.67.
    const float wetGain = bankMix * bankLevel;
    const float dry = 1.0f - bankMix;
    for (int f = 0; f < frames; ++f)
    {
        const float xL = wetGain * bankL[f] + dry * block[2 * f];
        // A one-pole DC blocker per channel: y = x − previous x + coef·previous y, with its state
        // kept across chunks.
        const float outL = xL - dcInL + bankDcCoef * dcOutL;
        dcInL = xL;
        dcOutL = outL;
        block[2 * f] = outL;

        const float xR = wetGain * bankR[f] + dry * block[2 * f + 1];
        const float outR = xR - dcInR + bankDcCoef * dcOutR;
        dcInR = xR;
        dcOutR = outR;
        block[2 * f + 1] = outR;
    }
}
