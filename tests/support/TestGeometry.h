#pragma once
// Lengths and distances as the tests measure them, in single precision.

#include <cmath>

#include "Zolkit/TwoFloats.h"

inline float length(const TwoFloats& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline float distance(const TwoFloats& a, const TwoFloats& b)
{
    return length(a - b);
}
