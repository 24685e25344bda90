/*
 * A drone reads a 48-frame stereo cycle, padded to 52 entries, with a cubic B-spline, blending
 * from tableB towards tableA. Each channel goes through a DC blocker, the two channels are summed,
 * and the sum is scaled by level, fade-in and gain and then panned. setFrequency glides
 * phaseIncrement with a tweener and blocks further retunes for 44100 frames. Switching off drops
 * droneLevel below 1, and render keeps lowering it from there until the voice goes inactive.
 */
#include "src/synth/DroneVoice.h"

#include <cmath>

DroneVoice::DroneVoice()
{
    for (int i = 0; i < tableFrames; ++i)
        tableA[i][0] = tableA[i][1] = tableB[i][0] = tableB[i][1] = 0.0f;
    incrementTweener.target = &phaseIncrement;
    incrementTweener.from = phaseIncrement;
    incrementTweener.to = phaseIncrement;
    incrementTweener.progress = 1.0f;
    incrementTweener.speed = 0.0001f;
    // frequency is still 0, so this call goes through: 440 × 48 / 44100 = 0.4789, the increment
    // already set, but it also starts the 44100-frame lock.
    setFrequency(440.0f);
}

void DroneVoice::setActive(bool on)
{
    if (on)
    {
        active = true;
        droneLevel = 1.0f;
        fadeIn = 0.0f;
        // Only the first cycleFrames entries of tableA are zeroed, so entries 48 to 51 keep
        // whatever they held before.
        for (int i = 0; i < cycleFrames; ++i)
            tableA[i][0] = tableA[i][1] = 0.0f;
    }
    else if (droneLevel > 0.0f)
    {
        // One step below 1 is enough, because render then lowers the level by 0.001 on each frame.
        droneLevel -= 0.001f;
    }
}

void DroneVoice::setFrequency(float hz)
{
    if (hz == frequency || retuneLock != 0 || !incrementTweener.finished())
        return;
    frequency = hz;
    incrementTweener.from = phaseIncrement;
    // 48 / 44100 per hertz, so the phase moves through the 48-frame cycle exactly once per period.
    incrementTweener.to = hz * 0.0010884354f;
    incrementTweener.progress = 0.0f;
    retuneLock = 44100;
}

void DroneVoice::render(float* buffer, int frames)
{
    if (!active)
        return;
    for (int f = 0; f < frames; ++f)
    {
        // The gain moves by 0.0001 per frame, so going from 0 to 1 takes 10000 frames.
        if (droneGain < gainTarget)
        {
            droneGain += 0.0001f;
            if (droneGain > gainTarget)
                droneGain = gainTarget;
        }
        else if (droneGain > gainTarget)
        {
            droneGain -= 0.0001f;
            if (droneGain < gainTarget)
                droneGain = gainTarget;
        }

        int i = static_cast<int>(phase);
        float t = phase - static_cast<float>(i);
        float out[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            float p[4];
            for (int k = 0; k < 4; ++k)
                p[k] = tableB[i + k][ch] + crossfade * (tableA[i + k][ch] - tableB[i + k][ch]);
            // These are uniform cubic B-spline weights; at t = 0 the value is (p0 + 4 p1 + p2) /
            // 6.
            float c3 = (p[3] - p[0]) / 6.0f + (p[1] - p[2]) / 2.0f;
            float c2 = (p[0] + p[2]) / 2.0f - p[1];
            float c1 = (p[2] - p[0]) / 2.0f;
            float c0 = (p[0] + p[2]) / 6.0f + 2.0f * p[1] / 3.0f;
            float v = ((c3 * t + c2) * t + c1) * t + c0 - 0.5f;
            float& prevIn = ch == 0 ? prevInL : prevInR;
            float& prevOut = ch == 0 ? prevOutL : prevOutR;
            // A one-pole DC blocker: y = x − previous x + 0.99714 × previous y.
            out[ch] = v - prevIn + dcCoef * prevOut;
            prevIn = v;
            prevOut = out[ch];
        }
        float h = (out[0] + out[1]) * droneLevel * fadeIn * droneGain;
        // The pan splits the mono sum: at 0.5 each channel gets half of it.
        buffer[2 * f] += (1.0f - pan) * h;
        buffer[2 * f + 1] += pan * h;

        if (!incrementTweener.finished())
            incrementTweener.Tweener<float>::update(1.0f);
        // fmod keeps the phase in 0..48, so i + 3 stays inside the 52-entry tables.
        phase = std::fmod(phase + phaseIncrement, 48.0f);
        if (crossfade < 1.0f)
        {
            // At 0.0001 per frame, a full crossfade to tableA takes 10000 frames.
            crossfade += 0.0001f;
            if (crossfade > 1.0f)
                crossfade = 1.0f;
        }
        if (droneLevel < 1.0f)
        {
            // A level of exactly 1 means on; from 0.999 the level reaches zero in about 1000
            // frames.
            droneLevel -= 0.001f;
            if (droneLevel <= 0.0f)
            {
                active = false;
                break;
            }
        }
        if (fadeIn > 0.0f && fadeIn < 1.0f)
            fadeIn += 0.001f;
    }
    // The lock counts down only while the voice is active, because an inactive voice returns
    // before this line.
    retuneLock -= frames;
    if (retuneLock < 0)
        retuneLock = 0;
}
