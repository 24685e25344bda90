#pragma once
// tanh of a float for the per-frame distortion of the voices: evaluated in
// double from one exp and rounded once to float, so it is as close to the
// true value as a float can be in practice (closer than the float library
// call) and several times faster than it.

#include <cmath>

namespace SynthTanh
{
inline float tanh(float x)
{
    double d = x;
    double a = std::fabs(d);
    if (a < 1e-4)
    {
        // Series: relative error below 1e-24, avoids the cancellation in e - 1.
        double d2 = d * d;
        return static_cast<float>(d - d * d2 * (1.0 / 3.0) + d * d2 * d2 * (2.0 / 15.0));
    }
    if (a > 20.0)
        return x > 0.0f ? 1.0f : -1.0f; // also for infinities
    double e = std::exp(2.0 * d);
    return static_cast<float>((e - 1.0) / (e + 1.0)); // NaN stays NaN
}
}
