/*
 * A float pair with exact component equality, normalisation, and element-wise sum and difference.
 * The operators that take a float first add it to, or multiply it into, both components.
 */
#pragma once
// Two floats: positions and sizes in drawing-area units, or scales.

#include <cmath>

struct TwoFloats
{
    float x = 0.0f;
    float y = 0.0f;

    TwoFloats() = default;
    TwoFloats(float xx, float yy) : x(xx), y(yy) {}

    TwoFloats normalised() const
    {
        float sum = x * x + y * y;
        float length = std::sqrt(sum);
        // A zero vector has no direction, so it normalises to (0, 0) instead of dividing by zero.
        // For example, (3, 4) has length 5 and gives (0.6, 0.8).
        if (length > 0.0f)
            return TwoFloats(x / length, y / length);
        return TwoFloats(0.0f, 0.0f);
    }

    bool operator==(const TwoFloats& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TwoFloats& o) const { return !(*this == o); }
};

inline TwoFloats operator+(float s, const TwoFloats& v) { return TwoFloats(v.x + s, v.y + s); }
inline TwoFloats operator*(float s, const TwoFloats& v) { return TwoFloats(v.x * s, v.y * s); }
inline TwoFloats operator+(const TwoFloats& a, const TwoFloats& b) { return TwoFloats(a.x + b.x, a.y + b.y); }
inline TwoFloats operator-(const TwoFloats& a, const TwoFloats& b) { return TwoFloats(a.x - b.x, a.y - b.y); }
