#pragma once
// Holding a piece or a ball inside its bounds: the upper bound is applied
// first, then the lower one, so a range that has crossed over gives the lower.

inline float clampUpperFirst(float value, float low, float high)
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}
