#pragma once
// The band-limited wavetable set shared by every melodic voice and pad:
// seven saw tables (0-6) and seven square tables (7-13) of 1024 floats, each
// band with fewer harmonics so that higher notes do not alias. Built once on
// first use (during start-up, when the first voice is made), never changed.

class Wavetables
{
public:
    static constexpr int tableLength = 1024;
    static constexpr int numBands = 7;

    // Tables 0-6: saw bands; 7-13: square bands.
    static const float* table(int index);
    static const float* sawTable(int band) { return table(band); }
    static const float* squareTable(int band) { return table(numBands + band); }

    // The same values laid out for reading four voices at once: for each
    // index i of a band, {saw[i], saw[i + 1], square[i], square[i + 1]} with
    // the entry after the last being entry 0, as read() takes it.
    static const float* bandRecords(int band);
    // The band whose saw and square tables these are, or -1.
    static int bandOf(const float* sawTable, const float* squareTable);

    // Band for a frequency: 0 up to 440 Hz, then one more per 220 Hz, at most 6.
    static int band(float frequency)
    {
        if (frequency <= 440.0f) return 0;
        if (frequency <= 660.0f) return 1;
        if (frequency <= 880.0f) return 2;
        if (frequency <= 1100.0f) return 3;
        if (frequency <= 1320.0f) return 4;
        if (frequency <= 1540.0f) return 5;
        return 6;
    }

    // Linear interpolation at a phase in [0, 1024]. A phase of exactly 1024
    // (the wrap only subtracts above 1024) reads as phase 0, never past the end.
    static float read(const float* t, float phase)
    {
        int i = static_cast<int>(phase);
        float frac = phase - static_cast<float>(i);
        if (i >= tableLength)
            i -= tableLength;
        if (i < 0)
            i = 0;
        int next = i + 1;
        if (next >= tableLength)
            next = 0;
        return (1.0f - frac) * t[i] + frac * t[next];
    }
};
