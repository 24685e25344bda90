#pragma once
// A slowly retuned wavetable drone: a 48-frame stereo cycle read with a
// cubic B-spline, two tables crossfaded, panned, through a DC blocker.
// Both tables start silent and nothing writes a waveform into them, and the
// fade-in only grows once it is above 0, so as built a drone adds nothing.

#include "Zolkit/Tweener.h"

class DroneVoice
{
public:
    DroneVoice();

    void render(float* buffer, int frames);
    void setActive(bool on);
    void setGain(float gain) { gainTarget = gain; }
    // Ignored while a glide runs, within 44100 frames of the last retune, or
    // when hz is the frequency already set.
    void setFrequency(float hz);

    bool isActive() const { return active; }
    float getFrequency() const { return frequency; }

    static constexpr int tableFrames = 52;
    static constexpr int cycleFrames = 48;

private:
    bool active = false;
    float droneLevel = 1.0f;
    float fadeIn = 0.0f;
    float tableA[tableFrames][2];
    float tableB[tableFrames][2];
    float crossfade = 1.0f;
    float frequency = 0.0f;
    float phaseIncrement = 0.47891158f;
    Tweener<float> incrementTweener;
    int retuneLock = 0;
    float phase = 0.0f;
    float pan = 0.5f;
    float droneGain = 1.0f;
    float gainTarget = 1.0f;
    float prevInL = 0.0f, prevInR = 0.0f, prevOutL = 0.0f, prevOutR = 0.0f;
    float dcCoef = 0.9971428513526917f;
};
