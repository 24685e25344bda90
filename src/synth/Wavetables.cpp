/*
 * Builds band-limited saw and square wavetables once, on first use, and hands out pointers into
 * them. Each band n sums 0.5 * sin(2 * pi * i * x) / i over harmonics 1 to (128 >> n) - 1 for the
 * saw, and over odd harmonics below 2 * (128 >> n) for the square, so higher bands carry fewer
 * harmonics. A second copy packs, for each band and index, the four values that the vector
 * oscillator interpolates between. table and bandRecords clamp out-of-range arguments, and bandOf
 * maps a pointer pair back to its band.
 */
#include "src/synth/Wavetables.h"

#include <cmath>
#include <vector>

namespace
{
struct TableSet
{
    std::vector<float> data;
    std::vector<float> records; // per band: {saw[i], saw[next], square[i], square[next]}

    TableSet()
        : data(2 * Wavetables::numBands * Wavetables::tableLength, 0.0f),
          records(4 * Wavetables::numBands * Wavetables::tableLength, 0.0f)
    {
        const double twoPi = 6.283185307179586;
        const float step = 1.0f / 1024.0f;
        for (int n = 0; n < Wavetables::numBands; ++n)
        {
            float* saw = &data[n * Wavetables::tableLength];
            float* square = &data[(Wavetables::numBands + n) * Wavetables::tableLength];
            // Band 0 has saw harmonics 1 to 127 and square harmonics 1 to 255. Band 1 has 1 to 63
            // and 1 to 127.
            int sawTop = (128 >> n) - 1;        // harmonics 1 .. sawTop
            int squareLimit = 2 * (128 >> n);   // odd harmonics below this
            float x = 0.0f;
            for (int j = 0; j < Wavetables::tableLength; ++j, x += step)
            {
                float sum = 0.0f;
                for (int i = 1; i <= sawTop; ++i)
                    sum += static_cast<float>(0.5 * std::sin(twoPi * i * x) / i);
                saw[j] = sum;
                sum = 0.0f;
                for (int i = 1; i < squareLimit; i += 2)
                    sum += static_cast<float>(0.5 * std::sin(twoPi * i * x) / i);
                square[j] = sum;
            }
        }
        for (int n = 0; n < Wavetables::numBands; ++n)
        {
            const float* saw = &data[n * Wavetables::tableLength];
            const float* square = &data[(Wavetables::numBands + n) * Wavetables::tableLength];
            float* out = &records[4 * n * Wavetables::tableLength];
            for (int i = 0; i < Wavetables::tableLength; ++i)
            {
                // The last index's next value wraps to index 0.
                const int next = i + 1 < Wavetables::tableLength ? i + 1 : 0;
                out[4 * i] = saw[i];
                out[4 * i + 1] = saw[next];
                out[4 * i + 2] = square[i];
                out[4 * i + 3] = square[next];
            }
        }
    }
};

const TableSet& tableSet()
{
    static const TableSet set; // thread-safe one-time construction
    return set;
}
}

const float* Wavetables::table(int index)
{
    if (index < 0)
        index = 0;
    if (index >= 2 * numBands)
        index = 2 * numBands - 1;
    return &tableSet().data[index * tableLength];
}

const float* Wavetables::bandRecords(int band)
{
    if (band < 0)
        band = 0;
    if (band >= numBands)
        band = numBands - 1;
    return &tableSet().records[4 * band * tableLength];
}

// Bands are matched by pointer identity, so only pointers handed out for the same band match. Band
// 2's saw with band 3's square gives -1.
int Wavetables::bandOf(const float* sawTable, const float* squareTable)
{
    for (int band = 0; band < numBands; ++band)
        if (sawTable == Wavetables::sawTable(band) && squareTable == Wavetables::squareTable(band))
            return band;
    return -1;
}
