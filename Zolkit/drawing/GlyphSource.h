#pragma once
// Where a font atlas gets its characters from: their metrics and their
// rendered coverage bitmaps. FreeType is the real one; tests pack atlases from
// a fake source without it.

struct GlyphMetrics
{
    // FreeType's 26.6 fixed-point units (64 per pixel).
    long width = 0;
    long height = 0;
    long bearingX = 0;
    long advance = 0;
};

struct GlyphBitmap
{
    // 8-bit coverage, rows top to bottom; pitch is the byte step from one
    // row to the next one down and may be negative (FreeType's "up" flow,
    // where buffer holds the bottom row first).
    const unsigned char* buffer = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    int top = 0;  // rows above the baseline

    // The start of the row'th row from the top, or null outside the bitmap.
    const unsigned char* row(int r) const
    {
        if (buffer == nullptr || r < 0 || r >= rows)
            return nullptr;
        long step = pitch;
        const unsigned char* topRow = pitch < 0 ? buffer + static_cast<long>(rows - 1) * -step : buffer;
        return topRow + r * step;
    }
};

class GlyphSource
{
public:
    virtual ~GlyphSource() = default;

    // Loads c without rendering. False when it cannot be loaded; metrics then
    // hold whatever the source had last.
    virtual bool measure(wchar_t c, GlyphMetrics& metrics) = 0;

    // Loads and renders c. False when that fails; the bitmap is then empty.
    // The bitmap stays valid until the next call.
    virtual bool render(wchar_t c, GlyphMetrics& metrics, GlyphBitmap& bitmap) = 0;
};
