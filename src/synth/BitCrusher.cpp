/*
 * For each frame, a phase accumulator decides when to sample the input and round it to the nearest
 * multiple of quantStep. The held values are then blended with the dry input by crushMix, which
 * the tweener glides after setMix.
 */
#include "src/synth/BitCrusher.h"

#include <cmath>

#include "Zolkit/sound/DenormalGuard.h"

BitCrusher::BitCrusher()
{
    mixTweener.target = &crushMix;
    mixTweener.from = crushMix;
    mixTweener.to = crushMix;
    mixTweener.speed = 0.00001f;
    // The tweener starts out finished, so crushMix stays fixed until setMix is called.
    mixTweener.progress = 1.0f; // finished
}

void BitCrusher::setBits(float bits) { quantStep = std::pow(0.5f, bits); }

void BitCrusher::setRate(float rate) { holdRate = rate; }

void BitCrusher::setMix(float target, bool slow)
{
    mixTweener.from = crushMix;
    mixTweener.to = target;
    mixTweener.speed = slow ? 0.00001f : 0.5f;
    mixTweener.progress = 0.0f;
}

void BitCrusher::process(float* block, int frames)
{
    DenormalGuard denormals;
    for (int f = 0; f < frames; ++f)
    {
        float* frame = block + 2 * f;
        // With rate 0.25 the phase reaches 1 on every fourth frame, and the held values change
        // only then.
        holdPhase += holdRate;
        if (holdPhase >= 1.0f)
        {
            holdPhase -= 1.0f;
            // Rounds to the nearest step: with 8 bits the step is 1/256, and 0.3 gives floor(76.8
            // + 0.5) = 77, which is 0.30078.
            heldL = std::floor(frame[0] / quantStep + 0.5f) * quantStep;
            heldR = std::floor(frame[1] / quantStep + 0.5f) * quantStep;
        }
        // The mix is read before the tweener steps, so each glide step takes effect on the next
        // frame.
        const float dry = 1.0f - crushMix;
        frame[0] = dry * frame[0] + crushMix * heldL;
        frame[1] = dry * frame[1] + crushMix * heldR;
        if (!mixTweener.finished())
            mixTweener.update(1.0f);
    }
}
