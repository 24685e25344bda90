#pragma once
// One character of a font atlas, and the per-font map of them.

#include <map>
#include <string>

struct Glyph
{
    std::wstring imageName;  // font name followed by the character
    float width = 0.0f;
    float bearingX = 0.0f;
    float advance = 0.0f;
    float bitmapTop = 0.0f;
    float lineHeight = 0.0f;
};

typedef std::map<wchar_t, Glyph> GlyphMap;
