/*
 * trigger arms the clap at an offset in the next block. render then lowers an envelope by
 * decayStep on each frame, lifts it back near full while bursts remain, then switches to a long
 * quiet tail and stops at zero. The sound is tanh-shaped noise scaled by the cubed curve,
 * low-passed, and added equally to both channels.
 */
#include "src/synth/ClapSynth.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "src/synth/EnvelopeCurve.h"
#include "src/synth/SynthTanh.h"

ClapSynth::ClapSynth()
{
    filter.set(3500.0f, 0.167f);
    filter.reset();
}

void ClapSynth::trigger(bool on, int sampleOffset, bool accent)
{
    playing = on;
    if (!on)
        return;
    startOffset = sampleOffset;
    envelope = 1.0f;
    clapLevel = 1.0f;
    // Accent gives fewer bursts: 2 means one re-hit and 4 means three.
    burstsLeft = accent ? 2 : 4;
}

void ClapSynth::render(float* buffer, int frames)
{
    Random& random = Random::instance();
    for (int f = startOffset; f < frames; ++f)
    {
        envelope -= decayStep;
        // From 1 the envelope falls to 0.925 in about 413 frames (0.075 / decayStep), and each
        // re-hit lifts it back to somewhere in 0.9..1.0.
        if (envelope < 0.925f && burstsLeft > 0)
        {
            burstsLeft -= 1;
            if (burstsLeft > 0)
            {
                envelope = 0.9f + 0.1f * random.nextFloat();
            }
            else
            {
                // 6 × 0.167 starts the tail at about 1.0, and it lasts about 33075 frames.
                envelope = 6.0f;
                clapLevel = 0.167f;
            }
        }
        if (envelope <= 0.0f)
        {
            // Once the envelope is at or below zero it stays there, so later blocks stop on their
            // first frame until the next trigger.
            trigger(false, 0, false);
            break;
        }
        float g = EnvelopeCurve::curve(clapLevel * envelope, EnvelopeCurve::slowStart);
        float n = 2.0f * random.nextFloat() - 1.0f;
        float x = SynthTanh::tanh(1.5f * 3.14159265f * n) * g * g * g;
        float y = filter.process(x);
        buffer[2 * f] += y;
        buffer[2 * f + 1] += y;
    }
    // The trigger offset applies only to the first block rendered after it.
    startOffset = 0;
}
