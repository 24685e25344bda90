#pragma once
// A glyph source without FreeType: every character has the standard metrics
// unless it has special ones; bitmaps are filled with value + row number, so
// that tests see where rows land.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/drawing/FontAtlas.h"
#include "Zolkit/drawing/GlyphSource.h"

struct FakeGlyph
{
    int advance = 31;  // whole pixels
    int width = 20;
    int height = 31;
    int bearingX = 1;
    int bitmapW = 0;  // rendered bitmap, filled with value + row
    int bitmapH = 0;
    int top = 0;
    unsigned char value = 0;
    bool bottomUp = false;  // negative pitch
    bool loads = true;
};

class FakeGlyphSource : public GlyphSource
{
public:
    FakeGlyph standard;
    std::map<wchar_t, FakeGlyph> special;

    bool measure(wchar_t c, GlyphMetrics& m) override;
    bool render(wchar_t c, GlyphMetrics& m, GlyphBitmap& b) override;

private:
    const FakeGlyph& lookUp(wchar_t c) const;
    std::vector<unsigned char> storage;
};

// Makes FreetypeFontAtlas objects from fake sources (whatever the path), for
// drawers' font loading. The last source made stays reachable.
class FakeFontAtlasCreator : public FontAtlas::Creator
{
public:
    FakeGlyph standard;
    std::map<wchar_t, FakeGlyph> special;
    FakeGlyphSource* lastSource = nullptr;

    std::shared_ptr<FontAtlas> create(const FilePath& path, float size, GlyphMap* glyphs,
                                      const std::wstring& fontName) override;
};
