#pragma once
// The shader drawer's fonts and text: the fonts (the table both drawers
// share), text laid out once into the caller's TextLayout and drawn from
// cached geometry, and direct text drawn glyph by glyph. Part of GLESDrawer,
// which owns one and forwards to it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/FontAtlas.h"
#include "Zolkit/drawing/FontTable.h"
#include "Zolkit/drawing/Glyph.h"
#include "Zolkit/drawing/TextLayout.h"

class GLESDrawer;

class GLESTextRenderer
{
public:
    typedef FontTable::FontRecord FontRecord;

    struct TextRun
    {
        unsigned int texture = 0;
        int firstVertex = 0;
        int vertexCount = 0;
    };

    struct TextCacheEntry
    {
        unsigned int vertexArray = 0;
        unsigned int vertexBuffer = 0;
        int age = 0;  // frames since last drawn
        std::vector<TextRun> runs;
        std::vector<float> vertices;      // the buffer's (x, y, s, t), for the sprite batch
        unsigned long long revision = 0;  // of the layout it was built from
    };

    // Entries not drawn for more than this many frames are dropped.
    static const int maxCacheAge = 1800;

    explicit GLESTextRenderer(GLESDrawer& drawer);
    GLESTextRenderer(const GLESTextRenderer&) = delete;
    GLESTextRenderer& operator=(const GLESTextRenderer&) = delete;

    void loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName);
    void releaseFont(const std::wstring& fontName);
    void drawText(const std::wstring& text, const std::wstring& fontName, TextLayout& layout,
                  const TwoFloats& position, float maxWidth, int alignment, float scale, const float* colour,
                  float alpha);
    void drawTextDirect(const std::wstring& text, const std::wstring& fontName, const TwoFloats& position,
                        float maxWidth, int alignment, float scale, const float* colour, float alpha);
    GlyphMap::iterator onMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring& fontName);
    // Ages the text cache; called at the end of every frame.
    void endFrame();

    void setFontAtlasCreator(FontAtlas::Creator* creator) { fonts.setFontAtlasCreator(creator); }

    // Views for tests.
    const FontRecord* findFont(const std::wstring& fontName) const;
    const TextCacheEntry* findCacheEntry(const TextLayout* layout) const;
    size_t cacheSize() const { return textCache.size(); }

private:
    TextCacheEntry& buildCache(const TextLayout& layout);
    void drawEntry(TextCacheEntry& entry, const TwoFloats& position, float scale, const float* colour, float alpha);
    void deleteEntryGeometry(const TextCacheEntry& entry);

    GLESDrawer& drawer;
    FontTable fonts;
    std::map<const TextLayout*, TextCacheEntry> textCache;
    TextLayout directLayout;
};
