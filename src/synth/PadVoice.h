#pragma once
// A sustained chord tone: a band-limited saw and square and a sine partial at
// one frequency, their weights wandering with two slow oscillators. Always
// rendered; its loudness is padLevel, which the game sets per player.

#include "Zolkit/Tweener.h"

class PadVoice
{
public:
    PadVoice();

    // Adds the pad to both channels of an interleaved stereo block.
    void render(float* buffer, int frames);
    // immediate: jump there; else glide over 10000 frames.
    void setFrequency(float hz, bool immediate);
    // Glides the level there over 2000 frames.
    void setLevel(float level);

    float getFrequency() const { return padFrequency; }
    float getLevel() const { return padLevel; }

private:
    float padFrequency = 440.0f;
    float padLevel = 0.0f;
    Tweener<float> frequencyTweener;
    Tweener<float> levelTweener;
    float sineX = 0.0f;
    float sineY = 1.0f;
    float sineCoef;
    Tweener<float> sineCoefTweener;
    int tableLength = 1024;
    const float* sawTable;
    const float* squareTable;
    float padPhase = 0.0f;
    float lfo1X, lfo1Y, lfo1Coef;
    float lfo2X, lfo2Y, lfo2Coef;
};
