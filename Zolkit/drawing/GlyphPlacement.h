#pragma once
// Where one glyph of a laid-out text goes, relative to the text position (the
// left end of the first line's baseline), x to the right, y downwards.

#include <string>

struct GlyphPlacement
{
    std::wstring imageName;
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    wchar_t character = 0;
};
