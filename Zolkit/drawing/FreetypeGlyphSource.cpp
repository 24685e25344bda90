/*
 * Wraps one FreeType face set to a pixel size and turns its characters into metrics and 8-bit
 * coverage bitmaps. The constructor opens the face on the shared library and sets the size, and
 * ready is set only when both succeed; before that, measure and render return false. The
 * destructor closes the face only while the library is still up.
 */
#include "Zolkit/drawing/FreetypeGlyphSource.h"

#include <cmath>

#include "Zolkit/helper/DebugLog.h"

FreetypeGlyphSource::FreetypeGlyphSource(const FilePath& path, float size)
{
    FT_Library library = FreetypeSingleton::getLibrary();
    // A missing library takes the same failure path as an error opening the file.
    FT_Error err = library == nullptr ? FT_Err_Invalid_Library_Handle
                                      : FT_New_Face(library, path.getUtf8Path().c_str(), 0, &face);
    if (err == FT_Err_Unknown_File_Format)
    {
        // The face is nulled on either failure so the destructor does not close it.
        face = nullptr;
        ZLOG(L"FreetypeFontAtlas: " << path.getPath() << L" is of an unknown format.");
        return;
    }
    if (err != 0)
    {
        face = nullptr;
        ZLOG(L"FreetypeFontAtlas: Error loading font face: " << path.getPath() << L"; error code = " << err);
        return;
    }
    ZLOG(L"FreetypeFontAtlas: Loaded font face.");

    // Sizes beyond what 26.6 can hold are refused like any size FreeType
    // rejects, rather than overflowing the conversion.
    double charSize = std::trunc(static_cast<double>(size) * 64.0);
    // Example: size 64.5 gives 4128 units; a size under 1/64 pixel, or NaN, fails the range test
    // and is refused.
    err = (charSize >= 1.0 && charSize < 2147483647.0)
              ? FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(charSize), 0, 0)
              : FT_Err_Invalid_Pixel_Size;
    if (err != 0)
    {
        ZLOG(L"FreetypeFontAtlas: Error setting char size: " << path.getPath() << L"; error code = " << err);
        return;
    }
    ZLOG(L"FreetypeFontAtlas: Character size set to " << size * 64.0f);
    ready = true;
}

FreetypeGlyphSource::~FreetypeGlyphSource()
{
    if (face != nullptr && FreetypeSingleton::isAlive())
        FT_Done_Face(face);
}

void FreetypeGlyphSource::readMetrics(GlyphMetrics& metrics) const
{
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    metrics.width = m.width;
    metrics.height = m.height;
    metrics.bearingX = m.horiBearingX;
    metrics.advance = m.horiAdvance;
}

bool FreetypeGlyphSource::measure(wchar_t c, GlyphMetrics& metrics)
{
    if (!ready)
        return false;
    // Load flags 0 load the glyph without rendering it; metrics are read even when the load fails.
    FT_Error err = FT_Load_Char(face, static_cast<FT_ULong>(c), 0);
    readMetrics(metrics);
    return err == 0;
}

bool FreetypeGlyphSource::render(wchar_t c, GlyphMetrics& metrics, GlyphBitmap& bitmap)
{
    // Reset first, so any failure leaves an empty bitmap.
    bitmap = GlyphBitmap();
    if (!ready)
        return false;
    FT_Error err = FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
    readMetrics(metrics);
    if (err != 0)
        return false;

    const FT_Bitmap& b = face->glyph->bitmap;
    bitmap.width = static_cast<int>(b.width);
    bitmap.rows = static_cast<int>(b.rows);
    bitmap.top = face->glyph->bitmap_top;
    if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
    {
        // Points into the face's glyph slot, valid only until the next load on this face.
        bitmap.buffer = b.buffer;
        bitmap.pitch = b.pitch;
    }
    else if (b.pixel_mode == FT_PIXEL_MODE_MONO)
    {
        // Bitmap-only faces render 1 bit per pixel: widen to coverage bytes.
        GlyphBitmap bits;
        bits.buffer = b.buffer;
        bits.rows = bitmap.rows;
        bits.pitch = b.pitch;
        // expanded is reused by every call, so this bitmap lasts until the next render.
        expanded.assign(static_cast<size_t>(bitmap.width) * bitmap.rows, 0);
        for (int r = 0; r < bitmap.rows; ++r)
        {
            // Bits run from the most significant first: x 10 reads byte 1 with mask 0x20.
            const unsigned char* src = bits.row(r);
            for (int x = 0; x < bitmap.width; ++x)
                if (src[x >> 3] & (0x80 >> (x & 7)))
                    expanded[static_cast<size_t>(r) * bitmap.width + x] = 255;
        }
        bitmap.buffer = expanded.data();
        bitmap.pitch = bitmap.width;
    }
    else
    {
        // Any other pixel mode yields an empty bitmap but still counts as success.
        bitmap.width = 0;
        bitmap.rows = 0;
    }
    return true;
}
