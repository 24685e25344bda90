#include "src/synth/GrainDelay.h"

#include <cmath>
#include <cstring>

#include "Zolkit/Random.h"
#include "Zolkit/sound/DenormalGuard.h"
#include "Zolkit/sound/StereoChunks.h"
#include "src/synth/LaneShuffle.h"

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
    return active;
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

void GrainDelay::startGrain(int j)
{
    Grain* idle = nullptr;
    for (Grain& g : grains)
        if (!g.grainActive)
        {
            idle = &g;
            break;
        }
    if (!idle)
        return;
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
    ++active;
    pickInterval(true);
}

void GrainDelay::processChunk(float* block, int frames)
{
    float* __restrict bufL = grainBufL.data();
    float* __restrict bufR = grainBufR.data();
    const float fb = feedback;
    const float dry = 1.0f - wet;
    int writePos = grainWritePos;
    for (int j = 0; j < frames; ++j)
    {
        float* frame = block + 2 * j;
        bufL[writePos] = flush(bufL[writePos] * fb + frame[0]);
        bufR[writePos] = flush(bufR[writePos] * fb + frame[1]);
        writePos = writePos + 1 == bufferFrames ? 0 : writePos + 1;

        grainCountdown -= 1;
        // With every grain busy none can start before this chunk's grains
        // have rendered: the countdown simply goes on below 1.
        if (grainCountdown < 1 && active < maxGrains)
        {
            grainWritePos = writePos; // the start offsets are taken from it
            startGrain(j);
        }
        frame[0] *= dry;
        frame[1] *= dry;
    }
    grainWritePos = writePos;

    const int m = active;
    const float g = m < 2 ? 1.0f : 1.0f / std::sqrt(static_cast<float>(m));
    const float target = grainLevel * g * wet;
    float* __restrict gains = gainBuffer.get();
    float current = gainCurrent;
    for (int j = 0; j < frames; ++j)
    {
        if (current != target)
        {
            current += (target - current) * 0.001f;
            if (std::fabs(target - current) < 0.0001f)
                current = target;
        }
        gains[j] = current;
    }
    gainCurrent = current;

    for (Grain& grain : grains)
    {
        if (!grain.grainActive)
            continue;
        if (renderGrainStepped(grain, block, frames))
            --active;
        grain.grainStart = 0;
    }
}

namespace
{
typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

inline F4 load4(const float* p)
{
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// Frames j to j + 3 of one grain at speed 2 (step 4 in halves) or 0.5
// (step 1), from read and window positions in halves: the window, gain
// and buffer values each frame reads, gathered by shuffles, then the same
// products and sums as one frame at a time. False, with nothing done, when
// the loads would leave the tables or the window needs its clamp.
inline bool fourFrames(const float* window, const float* gains, const float* bufL, const float* bufR,
                       float* block, int j, int read, int win, int step)
{
    const int i = read >> 1;
    const int m = win >> 1;
    F4 w, left, right;
    if (step == 4)
    {
        // Read indices i, i + 2, i + 4, i + 6; window m, m - 2, m - 4, m - 6.
        if (i + 8 > GrainDelay::bufferFrames || m - 6 < 0 || m + 2 > GrainDelay::bufferFrames - 1)
            return false;
        w = shuffleLanes<6, 4, 2, 0>(load4(window + m - 6), load4(window + m - 2));
        left = shuffleLanes<0, 2, 4, 6>(load4(bufL + i), load4(bufL + i + 4));
        right = shuffleLanes<0, 2, 4, 6>(load4(bufR + i), load4(bufR + i + 4));
    }
    else
    {
        // Each index holds for two frames: which two depends on the parity.
        if (i + 4 > GrainDelay::bufferFrames || m - 3 < 0 || m + 1 > GrainDelay::bufferFrames - 1)
            return false;
        const F4 b = load4(window + m - 3); // w[m - 3] .. w[m]
        w = (win & 1) ? shuffleLanes<3, 3, 2, 2>(b) : shuffleLanes<3, 2, 2, 1>(b);
        const I4 pick = (read & 1) ? I4{0, 1, 1, 2} : I4{0, 0, 1, 1};
        left = pickLanes(load4(bufL + i), pick);
        right = pickLanes(load4(bufR + i), pick);
    }
    w = w * load4(gains + j);
    const F4 l = w * left;
    const F4 r = w * right;
    float* out = block + 2 * j;
    store4(out, load4(out) + shuffleLanes<0, 4, 1, 5>(l, r));
    store4(out + 4, load4(out + 4) + shuffleLanes<2, 6, 3, 7>(l, r));
    return true;
}

// Whether a position steps exactly in halves: a multiple of 0.5 well inside
// the range where floats hold every half.
inline bool inHalves(float x)
{
    const float twice = 2.0f * x;
    return twice >= -8388608.0f && twice <= 8388608.0f && twice == static_cast<float>(static_cast<int>(twice));
}
}

bool GrainDelay::renderGrainStepped(Grain& grain, float* __restrict block, int frames)
{
    const float* __restrict window = grain.window;
    const float* __restrict gains = gainBuffer.get();
    const float* __restrict bufL = grainBufL.data();
    const float* __restrict bufR = grainBufR.data();
    const float speed = grain.speed;
    if (!integerStepping || !inHalves(speed) || !inHalves(grain.readPos) || !inHalves(grain.windowPos) ||
        speed <= 0.0f)
    {
        // Any other speed: the positions step in floats, as they always do.
        float readPos = grain.readPos;
        float windowPos = grain.windowPos;
        bool ended = false;
        for (int j = grain.grainStart; j < frames; ++j)
        {
            int wi = static_cast<int>(windowPos);
            if (wi >= bufferFrames)
                wi = bufferFrames - 1;
            const float w = window[wi] * gains[j];
            const int i = static_cast<int>(readPos);
            block[2 * j] += w * bufL[i];
            block[2 * j + 1] += w * bufR[i];
            readPos += speed;
            if (readPos >= static_cast<float>(bufferFrames))
                readPos -= static_cast<float>(bufferFrames);
            windowPos -= speed;
            if (windowPos <= 0.0f)
            {
                ended = true;
                break;
            }
        }
        grain.readPos = readPos;
        grain.windowPos = windowPos;
        if (ended)
            grain.grainActive = false;
        return ended;
    }

    // Speeds of whole halves (0.5 and 2 in the engine) from positions in
    // halves: every float step above is exact, so the positions are counted
    // in halves as integers, with the same truncations, wrap and end.
    const int step = static_cast<int>(2.0f * speed);
    const int wrap = 2 * bufferFrames;
    int read = static_cast<int>(2.0f * grain.readPos);
    int win = static_cast<int>(2.0f * grain.windowPos);
    // The grain ends after the step that takes the window position to 0 or
    // below: after ceil(win / step) frames, and one for a window of none.
    const int left = win <= 0 ? 1 : (win + step - 1) / step;
    const int available = frames - grain.grainStart;
    const bool ends = left <= available;
    const int count = ends ? left : available;
    int j = grain.grainStart;
    const int last = j + count;
    const int lastWindow = 2 * (bufferFrames - 1);
    while (j < last)
    {
        // Frames until the read position wraps: none of them needs the test.
        int run = (wrap - 1 - read) / step + 1;
        if (run > last - j)
            run = last - j;
        const int runEnd = j + run;
        if (step == 4 || step == 1)
        {
            // The engine's speeds 2 and 0.5: four frames at a time, each
            // lane doing the frame's own multiplications and additions.
            while (j + 4 <= runEnd && fourFrames(window, gains, bufL, bufR, block, j, read, win, step))
            {
                j += 4;
                read += 4 * step;
                win -= 4 * step;
            }
        }
        for (; j < runEnd; ++j)
        {
            const int wi = (win < lastWindow ? win : lastWindow) >> 1;
            const float w = window[wi] * gains[j];
            const int i = read >> 1;
            block[2 * j] += w * bufL[i];
            block[2 * j + 1] += w * bufR[i];
            read += step;
            win -= step;
        }
        if (read >= wrap)
            read -= wrap;
    }
    grain.readPos = 0.5f * static_cast<float>(read);
    grain.windowPos = 0.5f * static_cast<float>(win);
    if (ends)
        grain.grainActive = false;
    return ends;
}
