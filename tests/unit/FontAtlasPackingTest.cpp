// Packing of font atlases, driven by a glyph source without FreeType.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Zolkit/drawing/FontAtlasCharacters.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "support/FakeGlyphSource.h"
#include "support/LogCapture.h"

namespace
{
// Packed keeps the glyph map next to the atlas that fills it. source is a plain pointer into the
// FakeGlyphSource whose ownership passes to the atlas, so tests can add special glyphs after
// packing and then call loadMissingGlyph.
struct Packed
{
    GlyphMap glyphs;
    FakeGlyphSource* source = nullptr;
    // Members are destroyed in reverse order, so the atlas goes before the glyph map whose address
    // it was given.
    std::unique_ptr<FreetypeFontAtlas> atlas;
};

// Defaults: cells of 32 x 32 in a 512 atlas. Glyphs beyond twice the size
// (plus two pixels) are refused, so tests of larger cells ask for more.
std::unique_ptr<Packed> pack(FakeGlyph standard, std::map<wchar_t, FakeGlyph> special = {}, float size = 32.0f)
{
    // Packed is kept on the heap so the address of glyphs handed to the atlas stays the same when
    // the pointer is returned.
    auto p = std::make_unique<Packed>();
    auto source = std::make_unique<FakeGlyphSource>();
    source->standard = standard;
    source->special = special;
    // The raw pointer is taken before std::move empties the unique_ptr.
    p->source = source.get();
    p->atlas = std::make_unique<FreetypeFontAtlas>(std::move(source), size, &p->glyphs, L"TitleFont",
                                                   L"Fake.ttf");
    return p;
}

const unsigned char* pixelAt(FreetypeFontAtlas& atlas, int x, int y)
{
    // The pixels are RGBA, 4 bytes each, in rows atlasSize wide; y is widened to size_t before the
    // multiply. For example, pixel (1, 2) in a 512 atlas starts at (2 * 512 + 1) * 4 = 4100.
    return atlas.data + (static_cast<size_t>(y) * atlas.getAtlasSize() + x) * 4;
}

// Where entry i sits, in atlas pixels.
void cellOf(const FreetypeFontAtlas& atlas, int i, float& x, float& y)
{
    // Entries store x and y as fractions of the atlas side, so 0.875 in a 512 atlas gives pixel
    // 448.
    x = atlas.images[i].x * atlas.getAtlasSize();
    y = atlas.images[i].y * atlas.getAtlasSize();
}
}

TEST(FontAtlasPacking, RowsHoldFifteenCellsOf32In512)
{
    auto p = pack(FakeGlyph());
    FreetypeFontAtlas& atlas = *p->atlas;
    ASSERT_EQ(atlas.getAtlasSize(), 512);
    EXPECT_EQ(atlas.getCellWidth(), 32);
    EXPECT_EQ(atlas.getLineHeight(), 32);
    // One image for each of the 97 characters of the set.
    ASSERT_EQ(atlas.numImages, 97);
    float x, y;
    cellOf(atlas, 14, x, y);
    EXPECT_FLOAT_EQ(x, 448.0f);  // the last cell of the first row...
    EXPECT_FLOAT_EQ(y, 0.0f);
    cellOf(atlas, 15, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);  // ...though a 16th would end exactly at 512
    EXPECT_FLOAT_EQ(y, 32.0f);
    cellOf(atlas, 96, x, y);  // 97 = 6 rows of 15 and 7 more
    EXPECT_FLOAT_EQ(x, 192.0f);
    EXPECT_FLOAT_EQ(y, 192.0f);
    // The free position is right after the last cell on its row: 192 + 32 = 224, still on the row
    // at 192.
    EXPECT_FLOAT_EQ(atlas.getFreeX(), 224.0f);
    EXPECT_FLOAT_EQ(atlas.getFreeY(), 192.0f);
    // Image sizes are also fractions of the side: the default fake glyph covers 20 x 31 of its 32
    // x 32 cell.
    EXPECT_FLOAT_EQ(atlas.images[0].width, 20.0f / 512);
    EXPECT_FLOAT_EQ(atlas.images[0].height, 31.0f / 512);
    EXPECT_EQ(atlas.images[0].atlasName, L"Fake");
    // The image holds the rows down to the last row of cells; the texture
    // has zeros below them.
    EXPECT_EQ(atlas.getImageRows(), 7 * 32);
    // The data holds only those 224 rows: 512 * 224 * 4 = 458752 bytes.
    EXPECT_EQ(atlas.dataSize, 512 * 7 * 32 * 4);
}

TEST(FontAtlasPacking, EveryCharacterOfTheSetGetsANamedGlyph)
{
    FakeGlyph standard;
    standard.top = 25;
    // Only A gets metrics of its own. Every other character, such as the pound sign checked below,
    // keeps the standard top of 25.
    auto p = pack(standard, {{L'A', {33, 18, 30, -2, 0, 0, 27}}});
    ASSERT_EQ(fontAtlasCharacters.size(), 97u);
    EXPECT_EQ(p->glyphs.size(), 97u);
    for (size_t i = 0; i < fontAtlasCharacters.size(); ++i)
        EXPECT_EQ(p->atlas->images[i].name, std::wstring(L"TitleFont") + fontAtlasCharacters[i]);
    EXPECT_EQ(fontAtlasCharacters.substr(0, 7), L" !\"#\u00c2\u00a3$");
    EXPECT_EQ(fontAtlasCharacters.back(), L'~');

    const Glyph& a = p->glyphs.at(L'A');
    EXPECT_EQ(a.imageName, L"TitleFontA");
    EXPECT_FLOAT_EQ(a.advance, 33.0f);
    EXPECT_FLOAT_EQ(a.width, 18.0f);
    EXPECT_FLOAT_EQ(a.bearingX, -2.0f);
    EXPECT_FLOAT_EQ(a.bitmapTop, 27.0f);
    // lineHeight comes from the atlas's 32-pixel line, not from the glyph's own height.
    EXPECT_FLOAT_EQ(a.lineHeight, 32.0f);
    EXPECT_FLOAT_EQ(p->glyphs.at(L'\u00a3').bitmapTop, 25.0f);
}

TEST(FontAtlasPacking, CellHeightTakesTheTallestPlusOneOnlyWhenItGrows)
{
    FakeGlyph standard;
    standard.height = 10;
    FakeGlyph h30 = standard, h31 = standard, h40 = standard;
    h30.height = 30;
    h31.height = 31;
    h40.height = 40;
    auto p = pack(standard, {{L' ', h30}, {L'!', h31}, {L'"', h40}});
    // The tallest glyph of the set is 40 high, so the cell height is 41. The 30 and 31 high glyphs
    // set nothing.
    EXPECT_EQ(p->atlas->getLineHeight(), 41);
}

// The side is ten cells rounded up to a power of two: cells of 50 give 500 and then 512, 64 give
// 640 and then 1024, and 103 give 1030 and then 2048. Only the last passes 1024 and so logs a
// warning.
TEST(FontAtlasPacking, AtlasSideIsTenCellsRaisedToAPowerOfTwo)
{
    struct SizeCase
    {
        int cell;
        int side;
        bool warned;
    };
    for (SizeCase c : {SizeCase{50, 512, false}, SizeCase{64, 1024, false}, SizeCase{103, 2048, true}})
    {
        SCOPED_TRACE(c.cell);
        LogCapture log;
        FakeGlyph standard;
        // Here the cells come out one pixel wider than the advance, so an advance of cell - 1
        // gives the wanted cell width. Size 64 allows glyphs up to 130 pixels, which 102 stays
        // within.
        standard.advance = c.cell - 1;
        standard.height = 10;
        auto p = pack(standard, {}, 64.0f);
        EXPECT_EQ(p->atlas->getAtlasSize(), c.side);
        EXPECT_EQ(log.contains(L"FreetypeFontAtlas: Warning: Font atlas dimensions greater than 1024: (" +
                               std::to_wstring(c.side) + L")"),
                  c.warned);
    }
    // A one-pixel cell gives 10, which rounds up to 16.
    EXPECT_EQ(FreetypeFontAtlas::atlasSizeForCell(1), 16u);
}

TEST(FontAtlasPacking, AtlasBeyondTheTextureLimitIsRefused)
{
    LogCapture log;
    FakeGlyph huge;
    huge.advance = 2000;  // 20010 a side, raised to 32768
    // At size 1000 each glyph may be 2002 pixels, so the 2000 advance passes the glyph check. It
    // is the atlas side of 32768, over the 16384 limit, that refuses the whole font: no glyphs, no
    // pixel data and no images.
    auto p = pack(huge, {}, 1000.0f);
    EXPECT_TRUE(p->glyphs.empty());
    EXPECT_EQ(p->atlas->data, nullptr);
    EXPECT_EQ(p->atlas->numImages, 0);
    EXPECT_TRUE(log.contains(L"FreetypeFontAtlas: Font atlas dimensions of 32768 exceed the limit of 16384; "
                             L"font TitleFont refused."));
}

TEST(FontAtlasPacking, BitmapsAreCopiedAsPremultipliedWhiteAndClippedToTheirCell)
{
    FakeGlyph standard;
    FakeGlyph big = standard;  // 40 x 40 rendered into a 32 x 32 cell
    big.bitmapW = 40;
    big.bitmapH = 40;
    big.value = 100;
    FakeGlyph flipped = standard;
    flipped.bitmapW = 3;
    flipped.bitmapH = 4;
    flipped.value = 10;
    flipped.bottomUp = true;
    auto p = pack(standard, {{L'$', big}, {L'%', flipped}});
    FreetypeFontAtlas& atlas = *p->atlas;
    float x, y;
    cellOf(atlas, 6, x, y);  // '$'
    const unsigned char* inside = pixelAt(atlas, static_cast<int>(x) + 31, static_cast<int>(y) + 31);
    // Red equals alpha at the cell's last pixel, as premultiplied white requires. The 40 x 40
    // bitmap stops at the cell edge, so the row below stays transparent.
    EXPECT_EQ(inside[0], 131);
    EXPECT_EQ(inside[3], 131);
    EXPECT_EQ(pixelAt(atlas, static_cast<int>(x) + 5, static_cast<int>(y) + 32)[3], 0);  // row below the cell

    cellOf(atlas, 7, x, y);  // '%', right of '$': '$' did not spill into it
    EXPECT_EQ(pixelAt(atlas, static_cast<int>(x), static_cast<int>(y))[3], 10);  // top row first
    EXPECT_EQ(pixelAt(atlas, static_cast<int>(x) + 2, static_cast<int>(y) + 3)[3], 13);
    // Column 3 is past the 3-pixel-wide bitmap, so it stays transparent.
    EXPECT_EQ(pixelAt(atlas, static_cast<int>(x) + 3, static_cast<int>(y))[3], 0);
}

TEST(FontAtlasPacking, MissingGlyphGoesOnTheSameRowThenANewRowThenANewPage)
{
    // At size 150 a glyph may be 302 pixels, so the 300-wide cells below pass. The standard glyphs
    // still make cells of 32.
    auto p = pack(FakeGlyph(), {}, 150.0f);
    FreetypeFontAtlas& atlas = *p->atlas;
    FakeGlyph wide;  // w = 300: never two on one row
    wide.advance = 299;
    wide.width = 250;
    wide.height = 31;
    wide.top = 20;
    wide.bitmapW = 260;  // a pixel column wider than its metrics
    wide.bitmapH = 33;
    wide.value = 50;
    // The é bitmap is 22 x 35, larger than its 20 x 31 metrics, so copying it must clip.
    p->source->special[L'\u00e9'] = FakeGlyph();
    p->source->special[L'\u00e9'].bitmapW = 22;
    p->source->special[L'\u00e9'].bitmapH = 35;
    p->source->special[L'\u00e9'].value = 1;

    AtlasImage* entry = nullptr;
    unsigned char* image = nullptr;
    int w = 0, h = 0;
    bool newPage = true;

    // Same row, right after the last cell: a glyph-sized image.
    atlas.loadMissingGlyph(L'\u00e9', &p->glyphs, entry, image, w, h, newPage);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(newPage);
    EXPECT_EQ(entry->name, L"TitleFont\u00e9");
    EXPECT_EQ(entry->atlasName, L"TitleFont");
    EXPECT_FLOAT_EQ(entry->x * 512, 224.0f);
    EXPECT_FLOAT_EQ(entry->y * 512, 192.0f);
    // The image handed back is the size of the glyph's cell, 20 x 31, not the size of the 22 x 35
    // bitmap.
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 31);
    EXPECT_EQ(image[((30 * 20) + 19) * 4 + 3], 31);  // clipped at the image's last pixel
    // The caller owns each returned image and frees it with delete[].
    delete[] image;
    EXPECT_EQ(atlas.numImages, 98);
    EXPECT_EQ(atlas.images[97].name, L"TitleFont\u00e9");
    EXPECT_EQ(p->glyphs.count(L'\u00e9'), 1u);
    // The free position moves one 32-pixel cell: 224 + 32 = 256.
    EXPECT_FLOAT_EQ(atlas.getFreeX(), 256.0f);

    // Does not fit after 256: a new row.
    wchar_t c = 0x0100;
    p->source->special[c] = wide;
    // 256 + 300 passes 512, so the glyph starts a new row at 192 + 32 = 224, and the free position
    // becomes 0 + 300.
    atlas.loadMissingGlyph(c, &p->glyphs, entry, image, w, h, newPage);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(newPage);
    EXPECT_FLOAT_EQ(entry->x, 0.0f);
    EXPECT_FLOAT_EQ(entry->y * 512, 224.0f);
    EXPECT_EQ(w, 250);
    EXPECT_EQ(image[((30 * 250) + 249) * 4], 80);
    delete[] image;
    EXPECT_FLOAT_EQ(atlas.getFreeX(), 300.0f);

    // Rows at 256 ... 480 still fit; the one at 512 would not: a new page.
    for (int row = 256; row <= 480; row += 32)
    {
        p->source->special[++c] = wide;
        atlas.loadMissingGlyph(c, &p->glyphs, entry, image, w, h, newPage);
        delete[] image;
        ASSERT_FALSE(newPage) << row;
        EXPECT_FLOAT_EQ(entry->y * 512, static_cast<float>(row));
    }
    p->source->special[++c] = wide;
    // On a new page the whole 512 x 512 page image is handed back, with the entry at its origin,
    // and the free position restarts at 300 on row 0.
    atlas.loadMissingGlyph(c, &p->glyphs, entry, image, w, h, newPage);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(newPage);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    EXPECT_FLOAT_EQ(entry->x, 0.0f);
    EXPECT_FLOAT_EQ(entry->y, 0.0f);
    EXPECT_EQ(image[3], 50);
    EXPECT_EQ(image[(32 * 512) * 4 + 3], 0);  // clipped to the line height
    EXPECT_EQ(image[(259 * 4) + 3], 50);     // the extra column fits in its cell
    EXPECT_EQ(image[(300 * 4) + 3], 0);
    delete[] image;
    EXPECT_FLOAT_EQ(atlas.getFreeX(), 300.0f);
    EXPECT_FLOAT_EQ(atlas.getFreeY(), 0.0f);
}

// A 50-pixel glyph loaded later raises the line height to 51. Only é records 51; A keeps the 32 it
// was given at packing.
TEST(FontAtlasPacking, TallerMissingGlyphRaisesTheLineHeight)
{
    auto p = pack(FakeGlyph());
    FakeGlyph tall;
    tall.height = 50;
    p->source->special[L'\u00e9'] = tall;
    AtlasImage* entry = nullptr;
    unsigned char* image = nullptr;
    int w = 0, h = 0;
    bool newPage = false;
    p->atlas->loadMissingGlyph(L'\u00e9', &p->glyphs, entry, image, w, h, newPage);
    delete[] image;
    EXPECT_EQ(p->atlas->getLineHeight(), 51);
    EXPECT_FLOAT_EQ(p->glyphs.at(L'\u00e9').lineHeight, 51.0f);
    EXPECT_FLOAT_EQ(p->glyphs.at(L'A').lineHeight, 32.0f);
}

TEST(FontAtlasPacking, MissingCharacterThatCannotBeLoadedGivesNothing)
{
    auto p = pack(FakeGlyph());
    FakeGlyph broken;
    broken.loads = false;
    p->source->special[L'\u00e9'] = broken;
    LogCapture log;
    // Both outputs start as non-null markers that are never dereferenced, so the checks show that
    // the failure resets them to null.
    AtlasImage* entry = reinterpret_cast<AtlasImage*>(1);
    unsigned char* image = reinterpret_cast<unsigned char*>(1);
    int w = 1, h = 1;
    bool newPage = true;
    p->atlas->loadMissingGlyph(L'\u00e9', &p->glyphs, entry, image, w, h, newPage);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(newPage);
    // A failed load adds no image and no map entry, and the message names the character.
    EXPECT_EQ(p->atlas->numImages, 97);
    EXPECT_EQ(p->glyphs.count(L'\u00e9'), 0u);
    EXPECT_TRUE(log.contains(L"FreetypeFontAtlas: Could not load char: \u00e9"));
}

TEST(FontAtlasPacking, TakenPixelsAreTheCallersAndNotReleasedTwice)
{
    auto p = pack(FakeGlyph());
    // takePixels gives ownership of the buffer to the caller and clears data, so a second call
    // gives null and the atlas does not free the buffer again.
    unsigned char* pixels = p->atlas->takePixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(p->atlas->data, nullptr);
    EXPECT_EQ(p->atlas->takePixels(), nullptr);
    delete[] pixels;
}

TEST(FontAtlasPacking, GlyphFarBeyondTheSizeIsRefused)
{
    // At 32 pixels a glyph may be 66 wide, tall, advancing or bearing; one more is refused.
    EXPECT_EQ(FreetypeFontAtlas::maxGlyphPixels(32.0f), 66);
    struct Case
    {
        const char* what;
        FakeGlyph glyph;
        bool refused;
    };
    // Every metric exactly at 66 passes. The 66 advance widens the cells so that ten of them pass
    // 512, which gives a side of 1024.
    FakeGlyph atLimit;
    atLimit.advance = 66;
    atLimit.width = 66;
    atLimit.height = 66;
    atLimit.bearingX = -66;
    FakeGlyph wide, tall, advancing, bearing;
    wide.width = 67;
    tall.height = 4000;
    advancing.advance = 1000000;
    bearing.bearingX = -67;
    for (const Case& c : {Case{"at the limit", atLimit, false}, Case{"wide", wide, true}, Case{"tall", tall, true},
                          Case{"advancing", advancing, true}, Case{"bearing", bearing, true}})
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The same glyph serves $ inside the set and é loaded later, so both the packing path and
        // the missing-glyph path meet the limit.
        auto p = pack(FakeGlyph(), {{L'$', c.glyph}, {L'\u00e9', c.glyph}});
        FreetypeFontAtlas& atlas = *p->atlas;
        ASSERT_EQ(p->glyphs.size(), 97u);
        const Glyph& dollar = p->glyphs.at(L'$');
        // A refused glyph stays in the map with zero advance and width, which keeps the count at
        // 97.
        EXPECT_EQ(dollar.advance == 0.0f && dollar.width == 0.0f, c.refused);
        EXPECT_EQ(atlas.getAtlasSize(), c.refused ? 512 : 1024);  // a refused glyph does not widen the cells
        int said = 0;
        for (const std::wstring& m : log.messages())
            said += m.rfind(L"FreetypeFontAtlas: Glyph of $ in TitleFont is ", 0) == 0 &&
                    m.find(L"far beyond the size 32 asked for; refused.") != std::wstring::npos;
        EXPECT_EQ(said, c.refused ? 1 : 0);

        // Asked for later, the same glyph gives nothing when refused.
        AtlasImage* entry = nullptr;
        unsigned char* image = nullptr;
        int w = 0, h = 0;
        bool newPage = false;
        atlas.loadMissingGlyph(L'\u00e9', &p->glyphs, entry, image, w, h, newPage);
        EXPECT_EQ(entry == nullptr, c.refused);
        EXPECT_EQ(p->glyphs.count(L'\u00e9'), c.refused ? 0u : 1u);
        delete[] image;
    }
}
