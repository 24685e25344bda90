#pragma once
// The fonts of one drawer, shared by both: a font file found and rendered into
// an atlas, uploaded through the drawer's own atlas loading under a font name,
// characters rendered and uploaded on demand (into the font's newest page, or
// a new page when it is full), every page released with the font, and laid-out
// text drawn glyph image by glyph image.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/FontAtlas.h"
#include "Zolkit/drawing/Glyph.h"
#include "Zolkit/drawing/TextLayout.h"

class Drawer;
class ImageTable;

class FontTable
{
public:
    struct FontRecord
    {
        GlyphMap glyphs;
        std::shared_ptr<FontAtlas> atlas;
        unsigned int texture = 0;            // receives the next glyph added in place
        std::vector<unsigned int> textures;  // every page, in order of creation
    };

    // prefix: the drawer's log prefix. The drawer uploads and releases atlases
    // through its Drawer operations; glyphs added later go straight into its
    // image table (with the table's geometry hook, where it has one).
    FontTable(const std::wstring& prefix, Drawer& drawer, ImageTable& images);
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    // A font name already loaded keeps its first font.
    void loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName);
    // Releases every page of the font; the textures released go into pages.
    // False (and logged) when there is no such font.
    bool releaseFont(const std::wstring& fontName, std::set<unsigned int>* pages = nullptr);
    // Renders c into the font and uploads it; the position of its glyph, or
    // glyphs' end when it cannot be made. Binds textures: the caller forgets
    // whatever it had bound.
    GlyphMap::iterator loadMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring& fontName);

    // Never inserts.
    FontRecord* find(const std::wstring& fontName);
    const FontRecord* find(const std::wstring& fontName) const;

    // Each placement of layout as its glyph image, at position + its offset,
    // scaled by scale.
    void drawPlacements(const TextLayout& layout, const TwoFloats& position, float scale, const float* colour,
                        float alpha);

    void setFontAtlasCreator(FontAtlas::Creator* creator) { fontAtlasCreator = creator; }

private:
    unsigned int uploadPage(const unsigned char* pixels, int width, int height);

    std::wstring prefix;
    Drawer& drawer;
    ImageTable& images;
    FontAtlas::Creator* fontAtlasCreator;
    std::map<std::wstring, FontRecord> fonts;
};
