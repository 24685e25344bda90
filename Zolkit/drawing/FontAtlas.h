#pragma once
// A font rendered into one square RGBA atlas image (premultiplied white with
// coverage alpha) plus a Glyph per character in the font's GlyphMap. The
// TextureAtlas fields publish the image and its entries to the drawer.

#include <memory>
#include <string>

#include "Zolkit/drawing/AtlasImage.h"
#include "Zolkit/drawing/Glyph.h"
#include "Zolkit/drawing/TextureAtlas.h"
#include "Zolkit/helper/FilePath.h"

class FontAtlas : public TextureAtlas
{
public:
    class Creator
    {
    public:
        virtual ~Creator() = default;
        virtual std::shared_ptr<FontAtlas> create(const FilePath& path, float size, GlyphMap* glyphs,
                                                  const std::wstring& fontName) = 0;
    };

    FontAtlas() = default;
    ~FontAtlas() override = default;

    // Renders one more character into the atlas's free space. On success
    // entry points at its new entry (valid until the next call) and pixels at
    // an image the caller releases with delete[]: the glyph alone (width x
    // height), or, when needsNewAtlas, a whole new atlasSize page with the
    // glyph at its top-left. On failure entry and pixels are null.
    virtual void loadMissingGlyph(wchar_t c, GlyphMap* glyphs, AtlasImage*& entry, unsigned char*& pixels,
                                  int& width, int& height, bool& needsNewAtlas) = 0;

    // Side of the square atlas image in pixels.
    virtual int getAtlasSize() const = 0;

    // Rows of the atlas image that data holds (atlasSize wide, from the top):
    // every row below them is empty, so only these are kept and the texture
    // gets zeros for the rest.
    virtual int getImageRows() const = 0;

    // Hands the atlas image (data) over to the caller, who releases it with
    // delete[] (Drawer::loadTextureAtlas does); data is null afterwards. An
    // image never taken is released with the atlas.
    virtual unsigned char* takePixels() = 0;
};
