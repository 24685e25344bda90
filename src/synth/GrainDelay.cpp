#include "src/synth/GrainDelay.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "Zolkit/sound/DenormalGuard.h"
#include "Zolkit/sound/StereoChunks.h"

namespace
{
const float pi = 3.14159265f;

// (x + 1) - 1 in single precision: drops tiny values (part of the sound).
inline float flush(float x)
{
    float y = x + 1.0f;
    return y - 1.0f;
}

// Random::nextFloat may return exactly 0; the smallest value it otherwise
// gives is half of 2^-24. Used wherever a draw goes into a logarithm.
inline float positiveDraw()
{
    float u = Random::instance().nextFloat();
    const float smallest = 2.98023224e-8f;
    return u < smallest ? smallest : u;
}

inline int wrapIndex(long long i, int size)
{
    long long m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}
}

GrainDelay::GrainDelay()
    : window(bufferFrames), grainBufL(bufferFrames, 0.0f), grainBufR(bufferFrames, 0.0f)
{
    for (int i = 0; i < bufferFrames; ++i)
    {
        const float a = pi * static_cast<float>(i) / 117600.0f;
        if (i < 117600)
            window[i] = (1.0f - std::cos(a)) / 2.0f;
        else if (i < 235200)
            window[i] = 1.0f;
        else
            window[i] = (std::cos(a) + 1.0f) / 2.0f;
    }
    for (Grain& g : grains)
    {
        g.source = grainBufL.data();
        g.window = window.data();
    }
    // A usable default so process never runs without its per-block buffer;
    // owners size it to their largest block with allocateGainBuffer.
    allocateGainBuffer(4096);
}

void GrainDelay::setDensity(float d)
{
    density = d;
    pickInterval(false);
}

void GrainDelay::setGrainLength(float seconds)
{
    // A grain's window position must stay inside the window table.
    const float longest = static_cast<float>(bufferFrames - 1) / 44100.0f;
    if (!(seconds >= 0.0f))
        seconds = 0.0f;
    if (seconds > longest)
        seconds = longest;
    grainLength = seconds;
}

void GrainDelay::setSpeed(float speed)
{
    // A grain must move forwards through its window to end.
    if (!(speed >= 0.001f))
        speed = 0.001f;
    if (speed > 64.0f)
        speed = 64.0f;
    grainSpeed = speed;
}

void GrainDelay::allocateGainBuffer(int frames)
{
    if (frames < 1)
        frames = 1;
    gainBuffer.reset(new float[frames]());
    gainBufferFrames = frames;
}

int GrainDelay::activeGrains() const
{
    int m = 0;
    for (const Grain& g : grains)
        if (g.grainActive)
            ++m;
    return m;
}

void GrainDelay::pickInterval(bool reset)
{
    const float d = density > 0.001f ? density : 0.001f;
    const float mean = 1.0f / ((std::tanh(pi * (d - 1.0f)) + 1.0f) * 128.0f);
    const float u = positiveDraw();
    const int frames = static_cast<int>(mean * -std::log(u) * 44100.0f);
    if (reset || frames < grainCountdown)
        grainCountdown = frames;
}

void GrainDelay::process(float* block, int frames)
{
    DenormalGuard denormals;
    forEachStereoChunk(block, frames, gainBufferFrames, [this](float* chunk, int n) { processChunk(chunk, n); });
}

void GrainDelay::processChunk(float* block, int frames)
{
    for (int j = 0; j < frames; ++j)
    {
        float* frame = block + 2 * j;
        grainBufL[grainWritePos] = flush(grainBufL[grainWritePos] * feedback + frame[0]);
        grainBufR[grainWritePos] = flush(grainBufR[grainWritePos] * feedback + frame[1]);
        grainWritePos = (grainWritePos + 1) % bufferFrames;

        grainCountdown -= 1;
        if (grainCountdown < 1)
        {
            Grain* idle = nullptr;
            for (Grain& g : grains)
                if (!g.grainActive)
                {
                    idle = &g;
                    break;
                }
            if (idle)
            {
                const float L = grainLength;
                const float s = grainSpeed;
                const int lengthFrames = static_cast<int>(44100.0f * L);
                int e, b;
                if (s == 1.0f)
                {
                    e = -1;
                    b = static_cast<int>(1.0f - 44100.0f * L);
                }
                else if (s < 1.0f)
                {
                    e = -1;
                    b = -1 - lengthFrames;
                }
                else
                {
                    e = -1 - static_cast<int>((s - 1.0f) * 2.0f * 44100.0f * L);
                    b = e - lengthFrames;
                }
                const float u = Random::instance().nextFloat();
                const int offset = static_cast<int>((static_cast<float>(e - b) - 0.0001f) * u);
                const int start = wrapIndex(static_cast<long long>(grainWritePos) + b + offset, bufferFrames);
                idle->grainStart = j;
                idle->grainActive = true;
                idle->windowPos = idle->grainFrames = 44100.0f * L;
                idle->readPos = static_cast<float>(start);
                idle->speed = s;
                pickInterval(true);
            }
        }
        const float dry = 1.0f - wet;
        frame[0] *= dry;
        frame[1] *= dry;
    }

    const int m = activeGrains();
    const float g = m < 2 ? 1.0f : 1.0f / std::sqrt(static_cast<float>(m));
    const float target = grainLevel * g * wet;
    for (int j = 0; j < frames; ++j)
    {
        if (gainCurrent != target)
        {
            gainCurrent += (target - gainCurrent) * 0.001f;
            if (std::fabs(target - gainCurrent) < 0.0001f)
                gainCurrent = target;
        }
        gainBuffer[j] = gainCurrent;
    }

    for (Grain& grain : grains)
    {
        if (!grain.grainActive)
            continue;
        for (int j = grain.grainStart; j < frames; ++j)
        {
            int wi = static_cast<int>(grain.windowPos);
            if (wi >= bufferFrames)
                wi = bufferFrames - 1;
            const float w = grain.window[wi] * gainBuffer[j];
            const int i = static_cast<int>(grain.readPos);
            block[2 * j] += w * grainBufL[i];
            block[2 * j + 1] += w * grainBufR[i];
            grain.readPos += grain.speed;
            if (grain.readPos >= static_cast<float>(bufferFrames))
                grain.readPos -= static_cast<float>(bufferFrames);
            grain.windowPos -= grain.speed;
            if (grain.windowPos <= 0.0f)
            {
                grain.grainActive = false;
                break;
            }
        }
        grain.grainStart = 0;
    }
}
