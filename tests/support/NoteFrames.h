#pragma once
// Frames a note sounds: its envelope time grows by the single-precision
// 1/44100 per frame and the note ends on the first frame at which it
// exceeds twice the note length.

inline int framesFromAccumulation(float noteLength)
{
    const float total = 2.0f * noteLength;
    float t = 0.0f;
    int n = 0;
    for (;;)
    {
        t += 0.000022675737f;
        if (t > total)
            return n;
        ++n;
    }
}
