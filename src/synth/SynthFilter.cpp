/*
 * Runs a four-stage low-pass with resonance feedback, one sample at a time. set and reset derive
 * p, k and r from the cutoff and resonance. process feeds the input minus r times the last output
 * through the stages, soft-clips the result and clears the state on any value that is not finite.
 */
#include "src/synth/SynthFilter.h"

#include <cmath>

SynthFilter::SynthFilter()
{
    computeCoefficients();
    clearState();
}

void SynthFilter::set(float newCutoff, float newResonance)
{
    cutoff = newCutoff < 50.0f ? 50.0 : static_cast<double>(newCutoff);
    resonance = newResonance;
    computeCoefficients();
}

void SynthFilter::reset()
{
    computeCoefficients();
    clearState();
}

void SynthFilter::computeCoefficients()
{
    // f is the cutoff as a fraction of half the rate: 440 Hz gives about 0.01995, so p is about
    // 0.0356 and k is about -0.929.
    const double f = 2.0 * cutoff / filterRate;
    p = f * (1.8 - 0.8 * f);
    k = 2.0 * p - 1.0;
    const double t = (1.0 - p) * 1.386249;
    r = resonance * (t * t + 12.0 + 6.0 * t) / (t * t + 12.0 - 6.0 * t);
}

void SynthFilter::clearState()
{
    y1 = y2 = y3 = y4 = 0.0;
    x0 = o1 = o2 = o3 = 0.0;
    x = 0.0;
}

float SynthFilter::process(float input)
{
    x = static_cast<double>(input) - r * y4;
    if (x == -INFINITY)
        clearState();
    y1 = x * p + x0 * p - k * y1;
    y2 = y1 * p + o1 * p - k * y2;
    y3 = y2 * p + o2 * p - k * y3;
    y4 = y3 * p + o3 * p - k * y4;
    if (std::isnan(y4))
        clearState();
    // A cubic soft clip, y - y^3 / 6, applied to the last stage.
    y4 = y4 - y4 * y4 * y4 * static_cast<double>(0.16666667f);
    if (std::isinf(y4))
    {
        const double keep = x;
        clearState();
        x = keep;
    }
    x0 = x;
    o1 = y1;
    o2 = y2;
    o3 = y3;
    const float out = static_cast<float>(y4);
    if (!std::isfinite(out) || !std::isfinite(x0) || !std::isfinite(y1) || !std::isfinite(y2) ||
        !std::isfinite(y3))
    {
        // Whatever slipped past the guards above (an infinite or NaN input,
        // a value too large for a float) must not stay in the stages.
        clearState();
        return 0.0f;
    }
    return out;
}
