#include "Zolkit/sound/DelayEffect.h"

#include <cmath>

#include "Zolkit/sound/DenormalGuard.h"

namespace
{
// (x + 1) - 1 in single precision: drops tiny values (part of the sound).
inline float flush(float x)
{
    float y = x + 1.0f;
    return y - 1.0f;
}
}

DelayEffect::DelayEffect() : delayL(maxFrames, 0.0f), delayR(maxFrames, 0.0f) {}

void DelayEffect::setDelayTime(float seconds)
{
    if (!(seconds >= 0.0f))
        seconds = 0.0f; // negative or not a number
    if (seconds > 2.0f)
        seconds = 2.0f;
    delaySeconds = seconds;
}

void DelayEffect::setDrive(float d) { drive = d; }

void DelayEffect::setMix(float mix) { delayMix = mix; }

void DelayEffect::process(float* block, int frames)
{
    DenormalGuard denormals;
    float n = delayRate * delaySeconds;
    // The line holds at least one frame and never more than it was given.
    if (!(n >= 1.0f))
        n = 1.0f;
    if (n > static_cast<float>(maxFrames))
        n = static_cast<float>(maxFrames);
    const int N = static_cast<int>(n);
    if (writePos >= n)
        writePos = std::fmod(writePos, n); // the delay was shortened
    const float pi = 3.14159265f;

    for (int f = 0; f < frames; ++f)
    {
        float* frame = block + 2 * f;
        const int c = static_cast<int>(writePos);
        const float inL = frame[0];
        const float inR = frame[1];
        delayL[c] = std::tanh(delayL[c] * pi * drive * 0.35f) + inL;
        delayR[c] = std::tanh(delayR[c] * pi * drive * 0.35f) + inR;
        writePos += 1.0f;
        if (writePos >= n)
            writePos -= n;
        delayL[c] = flush(delayL[c]);
        delayR[c] = flush(delayR[c]);
        int c2 = c + 1;
        if (c2 >= N)
            c2 -= N; // also when a fractional line length lets c reach N
        const float dry = 1.0f - delayMix;
        frame[0] = flush(dry * inL + delayMix * delayL[c2]);
        frame[1] = flush(dry * inR + delayMix * delayR[c2]);
    }
}
