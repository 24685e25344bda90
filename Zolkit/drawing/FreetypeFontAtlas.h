#pragma once
// A font atlas made with FreeType: the fixed character set packed into cells
// of one square image, plus characters added later on demand.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/drawing/FontAtlas.h"
#include "Zolkit/drawing/GlyphSource.h"

class FreetypeFontAtlas : public FontAtlas
{
public:
    class Creator : public FontAtlas::Creator
    {
    public:
        std::shared_ptr<FontAtlas> create(const FilePath& path, float size, GlyphMap* glyphs,
                                          const std::wstring& fontName) override;
    };

    // The process's one creator, which both drawers use.
    static Creator& getCreator();

    // Largest atlas side made: beyond it the pixel count would not fit an
    // int and no driver accepts the texture; such a font is refused.
    static const int maxAtlasSize = 16384;

    // Opens the font file at size pixels and fills glyphs. When the file
    // cannot be used the glyph map stays empty and there are no pixels.
    FreetypeFontAtlas(const FilePath& path, float size, GlyphMap* glyphs, const std::wstring& fontName);

    // The same packing from any glyph source; fileName names the font in
    // messages and, without its extension, the entries' atlas.
    FreetypeFontAtlas(std::unique_ptr<GlyphSource> source, float size, GlyphMap* glyphs,
                      const std::wstring& fontName, const std::wstring& fileName);

    ~FreetypeFontAtlas() override;

    FreetypeFontAtlas(const FreetypeFontAtlas&) = delete;
    FreetypeFontAtlas& operator=(const FreetypeFontAtlas&) = delete;

    void loadMissingGlyph(wchar_t c, GlyphMap* glyphs, AtlasImage*& entry, unsigned char*& pixels, int& width,
                          int& height, bool& needsNewAtlas) override;
    int getAtlasSize() const override { return atlasSize; }
    int getImageRows() const override { return imageRows; }
    unsigned char* takePixels() override;

    int getLineHeight() const { return lineHeight; }
    int getCellWidth() const { return cellWidth; }
    float getFreeX() const { return freeX; }
    float getFreeY() const { return freeY; }

    // The largest glyph box accepted, in whole pixels, for a font asked for
    // at size pixels: twice the size, and two pixels for rounding. A glyph
    // whose width, height, advance or bearing reaches beyond it comes from a
    // damaged file (a real typeface's characters stay well within an em or
    // so); it is refused and logged, so that no file can make the atlas, and
    // the start, huge. A refused character of the set gets an empty cell and
    // glyph; a refused missing one is not added.
    static long maxGlyphPixels(float size);

    // Atlas side for a cell: ten cells a side (97 characters need ten rows
    // of ten), raised to a power of two; computed wide so that no cell size
    // overflows it.
    static size_t atlasSizeForCell(size_t cell);

private:
    void build(GlyphMap* glyphs, float size, const std::wstring& fileName);
    void publish();
    // False, with the log line, for a glyph beyond maxGlyphPixels.
    bool withinLimits(wchar_t c, const GlyphMetrics& m) const;
    // Records c's glyph, drawn from imageName, in glyphs.
    void addGlyph(GlyphMap* glyphs, wchar_t c, const std::wstring& imageName, const GlyphMetrics& m,
                  int bitmapTop) const;

    std::wstring fontName;
    std::wstring atlasName;
    std::unique_ptr<GlyphSource> source;
    float pixelSize = 0.0f;
    int atlasSize = 0;
    int imageRows = 0; // of pixels: down to the last row of cells
    int lineHeight = 0;
    int cellWidth = 0;
    float freeX = 0.0f;
    float freeY = 0.0f;
    unsigned char* pixels = nullptr;
    int pixelBytes = 0;
    std::vector<AtlasImage> entries;
};
