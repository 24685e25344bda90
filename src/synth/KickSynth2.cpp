/*
 * Renders a kick by turning a coupled sine oscillator whose rate slides with a falling envelope,
 * then shaping and saturating it through a tanh. The kick goes into both channels from the note's
 * frame offset onward.
 */
#include "src/synth/KickSynth2.h"

#include <cmath>

#include "src/synth/EnvelopeCurve.h"
#include "src/synth/SynthTanh.h"

namespace
{
float rotationCoef(double hz)
{
    return static_cast<float>(2.0 * std::sin(3.141592653589793 * hz / 44100.0));
}
}

KickSynth2::KickSynth2()
{
    startCoefs[0] = rotationCoef(55.0);
    startCoefs[1] = rotationCoef(110.0);
    endCoef = rotationCoef(50.0);
    oscCoef = startCoefs[0];
}

void KickSynth2::noteOn(float frequency, int sampleOffset, float)
{
    if (playing)
        return;
    // The envelope starts at 2 and falls 8/44100 per frame, so the kick lasts 11025 frames, a
    // quarter of a second.
    envelope = 2.0f;
    startOffset = sampleOffset;
    oscX = 1.0f;
    oscY = 0.0f;
    startChoice = frequency > 1680.0f ? 1 : 0;
    playing = true;
}

void KickSynth2::setParameter(const std::wstring&, float value, bool)
{
    amplitude = value;
}

void KickSynth2::setParameters(const std::map<std::wstring, float>& values, float)
{
    auto it = values.find(L"Amplitude");
    if (it != values.end())
        amplitude = it->second;
}

void KickSynth2::render(float* buffer, int frames)
{
    if (!playing)
        return;
    for (int f = startOffset; f < frames; ++f)
    {
        envelope -= decayStep;
        if (envelope <= 0.0f)
        {
            playing = false;
            break;
        }
        oscX = oscX - oscCoef * oscY;
        oscY = oscY + oscCoef * oscX;
        // Halving maps the envelope's range of 2 down to 0 onto 1 down to 0 for the curve.
        float d = envelope * 0.5f;
        float s = SynthTanh::tanh(oscY * EnvelopeCurve::curve(d, EnvelopeCurve::slowStart) * 3.14159265f * 1.2f);
        buffer[2 * f] += s;
        buffer[2 * f + 1] += s;
        // The envelope blends the start and end rates. At 2 the rate is twice the start minus the
        // end, about 60 Hz from 55 and 50; at 1 it is the start, and near 0 the end.
        oscCoef = (1.0f - envelope) * endCoef + envelope * startCoefs[startChoice];
        // Scaling back by the sum of magnitudes keeps the oscillator from growing while its rate
        // changes.
        float sum = std::fabs(oscX) + std::fabs(oscY);
        if (sum > 1.0f)
        {
            oscX /= sum;
            oscY /= sum;
        }
    }
    startOffset = 0;
}
