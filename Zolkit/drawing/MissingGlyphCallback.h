#pragma once
// Asked by text layout for a character the font's glyph map lacks. Returns the
// glyph's position in the map once made, or glyphs->end() when it could not be
// made.

#include <string>

#include "Zolkit/drawing/Glyph.h"

class MissingGlyphCallback
{
public:
    virtual ~MissingGlyphCallback() = default;
    virtual GlyphMap::iterator onMissingGlyph(wchar_t character, GlyphMap* glyphs,
                                              const std::wstring& fontName) = 0;
};
