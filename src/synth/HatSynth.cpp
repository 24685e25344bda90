/*
 * Adds a hi-hat to both channels of an interleaved stereo block: differenced noise under a
 * decaying envelope, starting at the trigger's frame offset.
 */
#include "src/synth/HatSynth.h"

#include "Zolkit/Random.h"
#include "src/synth/EnvelopeCurve.h"

void HatSynth::trigger(bool on, int sampleOffset, bool accent)
{
    playing = on;
    if (!on)
        return;
    startOffset = sampleOffset;
    envelope = 1.0f;
    highPassCoef = accent ? 0.7f : 1.0f;
}

void HatSynth::render(float* buffer, int frames)
{
    Random& random = Random::instance();
    for (int f = startOffset; f < frames; ++f)
    {
        // The envelope falls 8/44100 per frame from 1, so the hat lasts about 5512 frames, an
        // eighth of a second.
        envelope -= decayStep;
        if (envelope <= 0.0f)
        {
            trigger(false, 0, false);
            break;
        }
        float n = random.nextFloat();
        float h = n - highPassCoef * lastNoise;
        lastNoise = n;
        float v = EnvelopeCurve::curve(envelope, EnvelopeCurve::slowStart) * h * 0.66f;
        buffer[2 * f] += v;
        buffer[2 * f + 1] += v;
    }
    startOffset = 0;
}
