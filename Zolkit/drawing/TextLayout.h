#pragma once
// The laid-out form of one text in one font, owned by whoever draws the text.
// Drawers lay a text out only into an empty layout, so the owner clears it
// whenever its text changes.

#include <string>
#include <vector>

#include "Zolkit/drawing/Glyph.h"
#include "Zolkit/drawing/GlyphPlacement.h"
#include "Zolkit/drawing/MissingGlyphCallback.h"

class TextLayout
{
public:
    typedef ::MissingGlyphCallback MissingGlyphCallback;

    TextLayout() = default;

    void setLineSpacing(float spacing) { lineSpacing = spacing; }
    void clear() { glyphs.clear(); }

    // Replaces the placements with those of text (defined with the font code).
    void layout(const std::wstring& text, GlyphMap& glyphMap, float maxWidth, float scale,
                int alignment, const std::wstring& fontName, MissingGlyphCallback* callback);

    // Shifts one line by its alignment and appends it; returns its glyph count.
    int alignLine(std::vector<GlyphPlacement>& line, float maxWidth, float lineWidth, int alignment);

    std::vector<GlyphPlacement> glyphs;
    float lineSpacing = 0.0f;
};
