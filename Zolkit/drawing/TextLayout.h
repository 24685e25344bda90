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

    TextLayout();
    // A copy or a moved-to layout counts as new text: whatever was cached for
    // the address it lands on is not its geometry.
    TextLayout(const TextLayout& other);
    TextLayout(TextLayout&& other) noexcept;
    TextLayout& operator=(const TextLayout& other);
    TextLayout& operator=(TextLayout&& other) noexcept;

    void setLineSpacing(float spacing) { lineSpacing = spacing; }
    void clear();

    // Changes whenever the placements are replaced through this class
    // (layout, clear, copy, move); the shader drawer's text cache compares it.
    unsigned long long getRevision() const { return revision; }

    // Replaces the placements with those of text (defined with the font code).
    void layout(const std::wstring& text, GlyphMap& glyphMap, float maxWidth, float scale,
                int alignment, const std::wstring& fontName, MissingGlyphCallback* callback);

    // Shifts one line by its alignment and appends it; returns its glyph count.
    int alignLine(std::vector<GlyphPlacement>& line, float maxWidth, float lineWidth, int alignment);

    std::vector<GlyphPlacement> glyphs;
    float lineSpacing = 0.0f;

private:
    void renew();
    unsigned long long revision = 0;
};
