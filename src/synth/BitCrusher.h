#pragma once
// Sample-and-hold quantiser on interleaved stereo blocks, with a gliding
// dry/wet mix.

#include "Zolkit/Tweener.h"

class BitCrusher
{
public:
    BitCrusher();
    BitCrusher(const BitCrusher&) = delete;
    BitCrusher& operator=(const BitCrusher&) = delete;

    // Quantisation step 0.5^bits.
    void setBits(float bits);
    // Fraction of a new held value per frame (0.1: one every 10 frames).
    void setRate(float rate);
    // Glides the mix to target at 0.00001 per frame when slow, else 0.5.
    void setMix(float target, bool slow);
    void process(float* block, int frames);

    float getMix() const { return crushMix; }

private:
    float holdRate = 1.0f;
    float heldL = 0.0f;
    float heldR = 0.0f;
    float holdPhase = 0.0f;
    float quantStep = 1.0f / 65536.0f;
    float crushMix = 1.0f;
    Tweener<float> mixTweener;
};
