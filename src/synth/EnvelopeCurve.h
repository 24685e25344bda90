#pragma once
// The envelope shape every voice uses: x / (x + c (x - 1)) on 0..1.
// c = -9 gives a slow start and fast end, c = -1/3 the opposite.

namespace EnvelopeCurve
{
constexpr float slowStart = -9.0f;
constexpr float fastStart = -0.33333337f;

inline float curve(float x, float c)
{
    return x / (x + c * (x - 1.0f));
}
}
