/*
 * Packs a fixed character set, rendered through a glyph source, into cells of one square RGBA
 * atlas and records a glyph for each, then adds further characters one at a time. Construction
 * opens or takes the source and calls build. Build first measures every character to size the
 * cells and the atlas, then renders each character into its cell. After every change, publish
 * points the inherited fields at the pixel buffer and entry list. loadMissingGlyph continues from
 * the free position build left in freeX and freeY, and signals when the atlas is full so the
 * caller starts a new page.
 */
#include "Zolkit/drawing/FreetypeFontAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Zolkit/drawing/FontAtlasCharacters.h"
#include "Zolkit/drawing/FreetypeGlyphSource.h"
#include "Zolkit/helper/DebugLog.h"

namespace
{
// Writes a coverage bitmap into an RGBA image with its top-left corner at
// (x, y) as premultiplied white (g, g, g, g). FreeType may render a pixel
// more than the truncated metrics allow for, so the copy is clipped to the
// space reserved for the glyph (clipW x clipH) and to the image itself.
void copyBitmap(const GlyphBitmap& bitmap, unsigned char* image, size_t imageW, size_t imageH, size_t x,
                size_t y, size_t clipW, size_t clipH)
{
    // Nothing is written for a missing image or a corner outside it; this also keeps imageW - x
    // and imageH - y below from wrapping around as unsigned values.
    if (image == nullptr || x >= imageW || y >= imageH)
        return;
    // Negative bitmap sizes count as zero; e.g. a 20-pixel-wide bitmap with clipW 18 and 1000
    // pixels left in the image copies 18 columns.
    size_t w = std::min({static_cast<size_t>(std::max(bitmap.width, 0)), clipW, imageW - x});
    size_t h = std::min({static_cast<size_t>(std::max(bitmap.rows, 0)), clipH, imageH - y});
    for (size_t r = 0; r < h; ++r)
    {
        // Rows are fetched through bitmap.row, so the bitmap's pitch decides where each source row
        // starts.
        const unsigned char* src = bitmap.row(static_cast<int>(r));
        unsigned char* dst = image + ((y + r) * imageW + x) * 4;
        for (size_t i = 0; i < w; ++i)
        {
            unsigned char g = src[i];
            dst[i * 4 + 0] = g;
            dst[i * 4 + 1] = g;
            dst[i * 4 + 2] = g;
            dst[i * 4 + 3] = g;
        }
    }
}

// Converts FreeType's 26.6 fixed-point values (64 units per pixel) to whole pixels: 1000 gives 15,
// and -70 gives -1, not -2.
long wholePixels(long units26_6)
{
    return units26_6 / 64;  // truncates toward zero
}
}

std::shared_ptr<FontAtlas> FreetypeFontAtlas::Creator::create(const FilePath& path, float size, GlyphMap* glyphs,
                                                              const std::wstring& fontName)
{
    return std::make_shared<FreetypeFontAtlas>(path, size, glyphs, fontName);
}

FreetypeFontAtlas::Creator& FreetypeFontAtlas::getCreator()
{
    static Creator creator;
    return creator;
}

long FreetypeFontAtlas::maxGlyphPixels(float size)
{
    // Sizes are the game's own (64 to 192); the clamp only keeps the product
    // within a long.
    const float clamped = std::min(std::max(size, 0.0f), 1.0e6f);
    // Example: size 64 gives a limit of 130 pixels, size 192 gives 386.
    return static_cast<long>(2.0f * clamped) + 2;
}

bool FreetypeFontAtlas::withinLimits(wchar_t c, const GlyphMetrics& m) const
{
    const long limit = maxGlyphPixels(pixelSize);
    const long w = wholePixels(m.width), h = wholePixels(m.height);
    const long a = wholePixels(m.advance), b = wholePixels(m.bearingX);
    // Each of the four measures is compared by magnitude, so a large negative bearing is refused
    // like a large positive one.
    if (std::labs(w) <= limit && std::labs(h) <= limit && std::labs(a) <= limit && std::labs(b) <= limit)
        return true;
    ZLOG(L"FreetypeFontAtlas: Glyph of " << c << L" in " << fontName << L" is " << w << L" x " << h
                                          << L" pixels (advance " << a << L", bearing " << b
                                          << L"), far beyond the size " << pixelSize << L" asked for; refused.");
    return false;
}

size_t FreetypeFontAtlas::atlasSizeForCell(size_t cell)
{
    // Example: a 70-pixel cell wants 700, so side doubles from 1 up to 1024.
    size_t wanted = 10 * cell;
    size_t side = 1;
    while (side < wanted)
        side <<= 1;
    return side;
}

FreetypeFontAtlas::FreetypeFontAtlas(const FilePath& path, float size, GlyphMap* glyphs,
                                     const std::wstring& fontName_)
    : fontName(fontName_), atlasName(path.getNameWithoutExtension())
{
    // Brings the shared library up before the source opens its face on it.
    FreetypeSingleton::getLibrary();
    ZLOG(L"FreetypeFontAtlas: Initialising atlas for " << path.getPath());
    std::unique_ptr<FreetypeGlyphSource> freetype(new FreetypeGlyphSource(path, size));
    // An unusable source is dropped without calling build, so atlasSize, pixels and entries stay
    // empty and loadMissingGlyph later refuses every character.
    if (!freetype->isReady())
        return;
    source = std::move(freetype);
    build(glyphs, size, path.getFileName());
}

FreetypeFontAtlas::FreetypeFontAtlas(std::unique_ptr<GlyphSource> source_, float size, GlyphMap* glyphs,
                                     const std::wstring& fontName_, const std::wstring& fileName)
    : fontName(fontName_), atlasName(FilePath(fileName).getNameWithoutExtension()), source(std::move(source_))
{
    // A null source builds nothing and leaves the atlas empty.
    if (source)
        build(glyphs, size, fileName);
}

FreetypeFontAtlas::~FreetypeFontAtlas()
{
    delete[] pixels;
}

void FreetypeFontAtlas::build(GlyphMap* glyphs, float size, const std::wstring& fileName)
{
    const std::wstring& set = fontAtlasCharacters;
    pixelSize = size;

    long cellW = 0;
    long cellH = 0;
    // The first pass only measures, to size one cell large enough for every character of the set.
    std::vector<bool> refused(set.size(), false);
    for (size_t i = 0; i < set.size(); ++i)
    {
        wchar_t c = set[i];
        GlyphMetrics m;
        // A failed measure is logged, but its metrics are still used, whatever the source left in
        // them.
        if (!source->measure(c, m))
            ZLOG(L"FreetypeFontAtlas: Could not load char: " << c);
        if (!withinLimits(c, m))
        {
            // A refused character keeps zeroed metrics, so it adds a one-pixel-wide cell and no
            // height; its flag stops the second pass from rendering it.
            refused[i] = true;
            m = GlyphMetrics();
        }
        // Cell width is the larger of advance and ink width, plus one pixel; cellH ends as one
        // more than the tallest height seen.
        cellW = std::max(cellW, std::max(wholePixels(m.advance), wholePixels(m.width)) + 1);
        if (wholePixels(m.height) > cellH)
            cellH = wholePixels(m.height) + 1;
    }

    // Negative widths or heights are clamped at zero before the unsigned conversion.
    size_t side = atlasSizeForCell(static_cast<size_t>(std::max({cellW, cellH, 0L})));
    ZLOG(L"FreetypeFontAtlas: Font " << fileName << L":" << size << L" atlasSize = " << side);
    // Leaves the atlas unbuilt: no pixels, no entries and no glyphs, and atlasSize stays 0, so
    // missing glyphs are refused too.
    if (side > static_cast<size_t>(maxAtlasSize))
    {
        ZLOG(L"FreetypeFontAtlas: Font atlas dimensions of " << side << L" exceed the limit of " << maxAtlasSize
                                                              << L"; font " << fontName << L" refused.");
        return;
    }
    if (side > 1024)
        ZLOG(L"FreetypeFontAtlas: Warning: Font atlas dimensions greater than 1024: (" << side << L")");

    atlasSize = static_cast<int>(side);
    cellWidth = static_cast<int>(cellW);
    lineHeight = static_cast<int>(cellH);
    // The cells fill rows from the top; below the last row of cells the atlas
    // stays empty, so the image holds only the rows down to it (a 192-pixel
    // font uses about a sixth of its 4096-pixel square).
    long lastRow = 0; // the top of the row of the last cell
    {
        // Runs the same placement as the rendering loop below, only to learn where the last cell's
        // row starts before allocating; the wrap test must stay identical in both loops. Example:
        // side 1024 and cellW 70 wrap after the cell at x 910, giving 14 cells a row.
        long px = 0, py = 0;
        for (size_t i = 0; i < set.size(); ++i)
        {
            lastRow = py;
            if (px + 2 * cellW >= atlasSize)
            {
                px = 0;
                py += cellH;
            }
            else
                px += cellW;
        }
    }
    // Rows below the last row of cells are not allocated; the atlas is still reported as atlasSize
    // square, and imageRows tells how much of it has pixels.
    imageRows = static_cast<int>(std::min<long>(atlasSize, lastRow + std::max(cellH, 0L)));
    pixelBytes = atlasSize * imageRows * 4;
    // Value-initialised, so every pixel not covered by a glyph is transparent black.
    pixels = new unsigned char[static_cast<size_t>(pixelBytes)]();
    entries.assign(set.size(), AtlasImage());

    const float s = static_cast<float>(atlasSize);
    long x = 0;
    long y = 0;
    for (size_t i = 0; i < set.size(); ++i)
    {
        wchar_t c = set[i];
        GlyphMetrics m;
        GlyphBitmap bitmap;
        // A refused glyph is never rendered (its bitmap could be huge); a
        // render whose metrics still break the limit counts as refused too.
        if (!refused[i])
        {
            // Render-time metrics are checked again. A glyph that now breaks the limit gets an
            // empty bitmap and zero metrics, though its cell is still taken.
            source->render(c, m, bitmap);
            if (!withinLimits(c, m))
            {
                m = GlyphMetrics();
                bitmap = GlyphBitmap();
            }
        }
        // Clipped to cellW x cellH so that a bitmap larger than its metrics never spills into the
        // neighbouring cell.
        copyBitmap(bitmap, pixels, side, static_cast<size_t>(imageRows), static_cast<size_t>(x),
                   static_cast<size_t>(y), static_cast<size_t>(cellW), static_cast<size_t>(std::max(cellH, 0L)));

        AtlasImage& e = entries[i];
        // The entry's name is the font name with the character appended; the glyph refers to its
        // image by this name.
        e.name = fontName + c;
        e.atlasName = atlasName;
        // Positions are stored as fractions of the side: x 910 on a 1024 atlas becomes about
        // 0.889.
        e.x = x / s;
        e.y = y / s;
        e.width = wholePixels(m.width) / s;
        e.height = wholePixels(m.height) / s;

        addGlyph(glyphs, c, e.name, m, bitmap.top);

        if (x + 2 * cellW >= atlasSize)
        {
            x = 0;
            y += cellH;
        }
        else
        {
            x += cellW;
        }
        // After the last character these hold the next free cell, where loadMissingGlyph
        // continues.
        freeX = static_cast<float>(x);
        freeY = static_cast<float>(y);
    }

    publish();
    ZLOG(L"FreetypeFontAtlas: Atlas initialised.");
}

void FreetypeFontAtlas::publish()
{
    // Needed after every change, since pushing onto entries may move its storage.
    data = pixels;
    dataSize = pixels != nullptr ? pixelBytes : 0;
    numImages = static_cast<int>(entries.size());
    images = entries.empty() ? nullptr : entries.data();
}

unsigned char* FreetypeFontAtlas::takePixels()
{
    // The caller now owns the buffer; the destructor's delete[] then sees null and frees nothing.
    unsigned char* taken = pixels;
    pixels = nullptr;
    publish();
    return taken;
}

void FreetypeFontAtlas::loadMissingGlyph(wchar_t c, GlyphMap* glyphs, AtlasImage*& entry, unsigned char*& outPixels,
                                         int& width, int& height, bool& needsNewAtlas)
{
    ZLOG(L"FreetypeFontAtlas: Loading missing glyph: " << c);
    entry = nullptr;
    outPixels = nullptr;
    width = 0;
    height = 0;
    needsNewAtlas = false;

    GlyphMetrics m;
    // An atlas never built, a missing source or a failed measure gives no glyph, and entry and
    // outPixels stay null.
    if (atlasSize <= 0 || !source || !source->measure(c, m))
    {
        ZLOG(L"FreetypeFontAtlas: Could not load char: " << c);
        return;
    }
    if (!withinLimits(c, m))
        return;

    const long side = atlasSize;
    // Uses the same cell width rule as build; the height is not padded here, but lineHeight grows
    // to at least h + 1.
    const long w = std::max(wholePixels(m.advance), wholePixels(m.width)) + 1;
    const long h = std::max(wholePixels(m.height), 0L);
    lineHeight = static_cast<int>(std::max<long>(lineHeight, h + 1));

    long x = static_cast<long>(freeX);
    long y = static_cast<long>(freeY);
    // A glyph taller than the space left below the row goes on as if the row
    // were full, so that it never reaches past the texture.
    if (x + w <= side && y + h <= side)
    {
        // The glyph fits at the free position: freeX 900 with w 40 on a 1024 side places it at 900
        // and moves freeX to 940.
        freeX = static_cast<float>(x + w);
    }
    else
    {
        // Otherwise it starts a new row one lineHeight lower, at x 0.
        x = 0;
        freeX = static_cast<float>(w);
        y += lineHeight;
        // When even that row would pass the bottom, the glyph goes at the top-left of a new page,
        // and the caller must start a new texture.
        if (y + lineHeight > side)
        {
            y = 0;
            needsNewAtlas = true;
        }
        freeY = static_cast<float>(y);
    }

    // For a new page the image is the whole side x side square with the glyph in its corner.
    // Otherwise it is only the glyph's own width and height, to be placed into the existing
    // texture at the entry's position.
    const size_t imageW = needsNewAtlas ? static_cast<size_t>(side) : static_cast<size_t>(std::max(wholePixels(m.width), 0L));
    const size_t imageH = needsNewAtlas ? static_cast<size_t>(side) : static_cast<size_t>(h);
    unsigned char* image = new unsigned char[imageW * imageH * 4]();
    GlyphMetrics rendered;
    GlyphBitmap bitmap;
    // Rendered metrics serve only the bitmap; the glyph's measures come from the earlier measure.
    source->render(c, rendered, bitmap);
    copyBitmap(bitmap, image, imageW, imageH, 0, 0, static_cast<size_t>(w), static_cast<size_t>(lineHeight));

    const float s = static_cast<float>(side);
    // freeX - w recovers the x the glyph was placed at in both branches.
    entries.push_back(AtlasImage(fontName + c, fontName, (freeX - w) / s, freeY / s, wholePixels(m.width) / s,
                                 h / s));
    // The pointer taken into entries below stays valid only until entries grows again.
    publish();

    addGlyph(glyphs, c, entries.back().name, m, bitmap.top);

    entry = &entries.back();
    // Ownership of image passes to the caller; the atlas keeps no pointer to it.
    outPixels = image;
    width = static_cast<int>(imageW);
    height = static_cast<int>(imageH);
    ZLOG(L"FreetypeFontAtlas: Missing glyph loaded.");
}

void FreetypeFontAtlas::addGlyph(GlyphMap* glyphs, wchar_t c, const std::wstring& imageName, const GlyphMetrics& m,
                                 int bitmapTop) const
{
    Glyph g;
    g.imageName = imageName;
    // These measures keep their fraction (1000 units gives 15.625 pixels), unlike the whole pixels
    // used for packing.
    g.width = m.width / 64.0f;
    g.bearingX = m.bearingX / 64.0f;
    g.advance = m.advance / 64.0f;
    g.bitmapTop = static_cast<float>(bitmapTop);
    // This is the lineHeight at the time of the call, so glyphs added later may carry a larger
    // one.
    g.lineHeight = static_cast<float>(lineHeight);
    glyphs->insert(std::make_pair(c, g));
}
