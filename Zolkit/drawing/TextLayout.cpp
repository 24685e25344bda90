#include "Zolkit/drawing/TextLayout.h"

#include <atomic>
#include <utility>

namespace
{
const wchar_t newline = L'\n';
const wchar_t space = L' ';
std::atomic<unsigned long long> nextRevision{1};
}

TextLayout::TextLayout()
{
    renew();
}

TextLayout::TextLayout(const TextLayout& other) : glyphs(other.glyphs), lineSpacing(other.lineSpacing)
{
    renew();
}

TextLayout::TextLayout(TextLayout&& other) noexcept
    : glyphs(std::move(other.glyphs)), lineSpacing(other.lineSpacing)
{
    renew();
    other.glyphs.clear();
    other.renew();
}

TextLayout& TextLayout::operator=(const TextLayout& other)
{
    if (this != &other)
    {
        glyphs = other.glyphs;
        lineSpacing = other.lineSpacing;
        renew();
    }
    return *this;
}

TextLayout& TextLayout::operator=(TextLayout&& other) noexcept
{
    if (this != &other)
    {
        glyphs = std::move(other.glyphs);
        lineSpacing = other.lineSpacing;
        renew();
        other.glyphs.clear();
        other.renew();
    }
    return *this;
}

void TextLayout::renew()
{
    revision = nextRevision.fetch_add(1, std::memory_order_relaxed);
}

void TextLayout::clear()
{
    glyphs.clear();
    renew();
}

void TextLayout::layout(const std::wstring& text, GlyphMap& glyphMap, float maxWidth, float scale, int alignment,
                        const std::wstring& fontName, MissingGlyphCallback* callback)
{
    glyphs.clear();
    renew();
    const float firstLineHeight = glyphMap.empty() ? 0.0f : glyphMap.begin()->second.lineHeight;

    std::vector<GlyphPlacement> line;
    std::vector<size_t> lineIndices;  // text index of each placement on the line
    float penX = 0.0f;
    float penY = 0.0f;

    size_t next = 0;
    while (next < text.size())
    {
        const size_t i = next++;
        const wchar_t c = text[i];
        if (c == newline)
        {
            alignLine(line, maxWidth, penX, alignment);
            line.clear();
            lineIndices.clear();
            penX = 0.0f;
            penY += scale * firstLineHeight + lineSpacing;
            continue;
        }

        GlyphMap::iterator found = glyphMap.find(c);
        if (found == glyphMap.end() && callback != nullptr)
            found = callback->onMissingGlyph(c, &glyphMap, fontName);
        if (found == glyphMap.end())
            continue;  // no glyph can be made for it: leave it out
        const Glyph& glyph = found->second;
        const float advance = scale * glyph.advance;

        // A glyph that does not fit wraps the line, except on an empty line:
        // every line keeps at least one glyph, so layout ends for any width.
        if (penX + advance > maxWidth && !line.empty())
        {
            size_t k = line.size();
            while (k > 0 && line[k - 1].character != space)
                --k;
            if (k > 0)
            {
                // Break at the last space: it and what follows it go, and the
                // text after the space starts the next line.
                --k;
                for (size_t j = k; j < line.size(); ++j)
                    penX -= line[j].advance;
                next = lineIndices[k] + 1;
                line.resize(k);
                lineIndices.resize(k);
            }
            else if (line.size() > 1)
            {
                // No space: the last glyph moves down to start the next line.
                penX -= line.back().advance;
                next = lineIndices.back();
                line.pop_back();
                lineIndices.pop_back();
            }
            else
            {
                // A single glyph stays alone on its line; c starts the next.
                next = i;
            }
            alignLine(line, maxWidth, penX, alignment);
            line.clear();
            lineIndices.clear();
            penX = 0.0f;
            penY += scale * glyph.lineHeight + lineSpacing;
            continue;
        }

        GlyphPlacement p;
        p.imageName = glyph.imageName;
        p.x = penX + scale * glyph.bearingX;
        p.y = penY - scale * glyph.bitmapTop;
        p.advance = advance;
        p.character = c;
        line.push_back(p);
        lineIndices.push_back(i);
        penX += advance;
    }

    if (!line.empty())
        alignLine(line, maxWidth, penX, alignment);
}

int TextLayout::alignLine(std::vector<GlyphPlacement>& line, float maxWidth, float lineWidth, int alignment)
{
    float shift = 0.0f;
    if (alignment == 1)
        shift = (maxWidth - lineWidth) * 0.5f;
    else if (alignment == 2)
        shift = maxWidth - lineWidth;
    for (GlyphPlacement& p : line)
    {
        p.x += shift;
        glyphs.push_back(p);
    }
    return static_cast<int>(line.size());
}
