/*
 * Serves fake glyphs. lookUp picks a special entry or the standard one, and both measure and
 * render fill metrics in 64ths of a pixel. render builds each bitmap in one reused storage vector,
 * so the buffer it hands out stays valid only until the next render. FakeFontAtlasCreator copies
 * its glyph tables into every source it makes.
 */
#include "support/FakeGlyphSource.h"

#include "Zolkit/drawing/FreetypeFontAtlas.h"

namespace
{
void fill(const FakeGlyph& g, GlyphMetrics& m)
{
    m.advance = g.advance * 64L;
    m.width = g.width * 64L;
    m.height = g.height * 64L;
    m.bearingX = g.bearingX * 64L;
}
}

const FakeGlyph& FakeGlyphSource::lookUp(wchar_t c) const
{
    auto it = special.find(c);
    return it == special.end() ? standard : it->second;
}

bool FakeGlyphSource::measure(wchar_t c, GlyphMetrics& m)
{
    const FakeGlyph& g = lookUp(c);
    fill(g, m);
    // Metrics are filled even when the glyph does not load.
    return g.loads;
}

bool FakeGlyphSource::render(wchar_t c, GlyphMetrics& m, GlyphBitmap& b)
{
    const FakeGlyph& g = lookUp(c);
    fill(g, m);
    // Cleared first, so a failed render leaves an empty bitmap.
    b = GlyphBitmap();
    if (!g.loads)
        return false;
    storage.assign(static_cast<size_t>(g.bitmapW) * g.bitmapH, 0);
    for (int r = 0; r < g.bitmapH; ++r)
    {
        // Bottom-up rows are stored in reverse: in a 3-row glyph the top row, value + 0, goes
        // last.
        int stored = g.bottomUp ? g.bitmapH - 1 - r : r;
        for (int x = 0; x < g.bitmapW; ++x)
            storage[static_cast<size_t>(stored) * g.bitmapW + x] = static_cast<unsigned char>(g.value + r);
    }
    b.buffer = storage.data();
    b.width = g.bitmapW;
    b.rows = g.bitmapH;
    b.pitch = g.bottomUp ? -g.bitmapW : g.bitmapW;
    b.top = g.top;
    return true;
}

std::shared_ptr<FontAtlas> FakeFontAtlasCreator::create(const FilePath& path, float size, GlyphMap* glyphs,
                                                        const std::wstring& fontName)
{
    auto source = std::make_unique<FakeGlyphSource>();
    source->standard = standard;
    source->special = special;
    // The atlas takes ownership of the source, so this pointer is valid only while the atlas
    // lives.
    lastSource = source.get();
    return std::make_shared<FreetypeFontAtlas>(std::move(source), size, glyphs, fontName, path.getFileName());
}
