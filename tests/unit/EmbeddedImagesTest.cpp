/*
 * Checks the embedded image resources that ResourceList declares: each single image and atlas must
 * carry a PNG whose IHDR header, parsed directly by readHeader, gives the expected size and
 * format. The sprite tables store rectangles as fractions of their atlas, which toPixels turns
 * back into pixels for the bounds, overlap and per-entry checks. Atlases are then decoded with
 * Stb_imageLoader so alpha can be inspected at sprite borders and in the Ring sprite. The tables
 * singleImages, atlases and atlasSpriteCounts are indexed in parallel with ResourceList's order,
 * so reordering resources means reordering them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "Zolkit/ResourceList.h"
#include "Zolkit/drawing/TextureAtlas.h"
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"
#include "src/images/MainAtlas.h"
#include "src/images/SolarSystemAtlas.h"
#include "src/images/SunRingsAtlas.h"
#include "src/images/TitleAtlas.h"

namespace {

// Defaults mean "not a PNG": signature stays false and the sizes stay zero when the data is too
// short.
struct PngHeader
{
    bool signature = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// Needs 33 bytes: the 8-byte signature, the chunk's 4-byte length and 4-byte type, 13 bytes of
// IHDR data and a 4-byte CRC. Width and height are big-endian at bytes 16 and 20, so bytes 00 00
// 01 9A give 410.
PngHeader readHeader(const unsigned char* d, int size)
{
    PngHeader h;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 33)
        return h;
    // The signature alone is not enough: the first chunk's type at bytes 12 to 15 must also be
    // IHDR, or the sizes read below would be meaningless.
    h.signature = std::equal(sig, sig + 8, d) && std::string(reinterpret_cast<const char*>(d + 12), 4) == "IHDR";
    h.width = (uint32_t(d[16]) << 24) | (uint32_t(d[17]) << 16) | (uint32_t(d[18]) << 8) | d[19];
    h.height = (uint32_t(d[20]) << 24) | (uint32_t(d[21]) << 16) | (uint32_t(d[22]) << 8) | d[23];
    h.bitDepth = d[24];
    h.colourType = d[25];
    return h;
}

struct Expected { const wchar_t* name; uint32_t width; uint32_t height; };

// Order must match resources.singleImages entry by entry, since the test compares by index.
const Expected singleImages[] = {
    {L"KelvaraFightTitleShot", 410, 579}, {L"KelvaraBallTitleShot", 410, 582},
    {L"KelvaraRaceTitleShot", 410, 601}, {L"MetaSolarTitleShot", 410, 557},
    {L"KelvaraSumoTitleShot", 410, 574}, {L"KelvaraCollectTitleShot", 410, 540},
    {L"Controls", 682, 323}, {L"KelvaraScrambleTitleShot", 410, 540},
    {L"KelvaraSwarmTitleShot", 410, 560}, {L"MetaSeriesTitle", 404, 320},
    {L"MetaSeriesTitleShot", 410, 560},
};

// Pixel sizes serve twice: to check each atlas PNG and to convert the sprite tables' fractions
// back to pixels.
const Expected atlases[] = {
    {L"SunRingsAtlas", 1024, 2048}, {L"SolarSystemAtlas", 512, 1024},
    {L"MainAtlas", 2048, 1024}, {L"TitleAtlas", 1024, 1024},
};

// Parallel to atlases; the counts sum to 50, the total the sprite-table test expects.
const int atlasSpriteCounts[] = {3, 11, 32, 4};

// A pixel rectangle back from the table's fractions.
int toPixels(float fraction, uint32_t size)
{
    // Rounds rather than truncates, so a fraction such as 1172/2048 held in a float still maps
    // back to exactly 1172.
    return static_cast<int>(std::lround(fraction * static_cast<float>(size)));
}

} // namespace

TEST(EmbeddedImagesTest, ResourcesAreDeclaredInOrderWithTheirPngSizes)
{
    ResourceList resources;
    ASSERT_EQ(resources.singleImages.size(), std::size(singleImages));
    for (size_t i = 0; i < std::size(singleImages); ++i) {
        const auto& image = resources.singleImages[i];
        EXPECT_EQ(image->getName(), singleImages[i].name);
        PngHeader h = readHeader(image->pngData, image->pngSize);
        EXPECT_TRUE(h.signature) << i;
        EXPECT_EQ(h.width, singleImages[i].width) << i;
        EXPECT_EQ(h.height, singleImages[i].height) << i;
        // Bit depth 8 with PNG colour type 6 means 8-bit RGBA, which the alpha checks below rely
        // on.
        EXPECT_EQ(h.bitDepth, 8) << i;
        EXPECT_EQ(h.colourType, 6) << i;
    }

    ASSERT_EQ(resources.textureAtlases.size(), std::size(atlases));
    for (size_t i = 0; i < std::size(atlases); ++i) {
        const TextureAtlas& atlas = *resources.textureAtlases[i];
        // Fatal, because images[0] is read on the next line and an empty table would index out of
        // range.
        ASSERT_EQ(atlas.numImages, atlasSpriteCounts[i]);
        EXPECT_EQ(atlas.images[0].atlasName, atlases[i].name);
        PngHeader h = readHeader(atlas.data, atlas.dataSize);
        EXPECT_TRUE(h.signature) << i;
        EXPECT_EQ(h.width, atlases[i].width) << i;
        EXPECT_EQ(h.height, atlases[i].height) << i;
        EXPECT_EQ(h.bitDepth, 8) << i;
        EXPECT_EQ(h.colourType, 6) << i;
    }

    const wchar_t* fontNames[] = {L"TitleFont", L"WinnerFont", L"CountFont", L"TimeFont"};
    const float fontSizes[] = {96.0f, 128.0f, 192.0f, 64.0f};
    ASSERT_EQ(resources.fonts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(resources.fonts[i]->name, fontNames[i]);
        EXPECT_EQ(resources.fonts[i]->size, fontSizes[i]);
        // All four fonts are the same file at different sizes, kept in a folder named fonts.
        EXPECT_EQ(resources.fonts[i]->file.getNameWithoutExtension(), L"LeagueGothic-Regular");
        EXPECT_EQ(resources.fonts[i]->file.getParent().getFileName(), L"fonts");
    }
    // No other resource kinds are declared.
    EXPECT_TRUE(resources.imageFolders.empty());
    EXPECT_TRUE(resources.shaders.empty());
    EXPECT_TRUE(resources.soundFiles.empty());
    EXPECT_TRUE(resources.soundFolders.empty());
}

TEST(EmbeddedImagesTest, SpriteTablesHoldFiftyUniqueNamesInsideTheirAtlases)
{
    ResourceList resources;
    std::set<std::wstring> names;
    int total = 0;
    for (size_t a = 0; a < resources.textureAtlases.size(); ++a) {
        const TextureAtlas& atlas = *resources.textureAtlases[a];
        for (int i = 0; i < atlas.numImages; ++i) {
            const AtlasImage& e = atlas.images[i];
            ++total;
            names.insert(e.name);
            EXPECT_EQ(e.atlasName, atlases[a].name) << e.name;
            int x = toPixels(e.x, atlases[a].width), y = toPixels(e.y, atlases[a].height);
            int w = toPixels(e.width, atlases[a].width), h = toPixels(e.height, atlases[a].height);
            EXPECT_GE(x, 0) << e.name;
            EXPECT_GE(y, 0) << e.name;
            EXPECT_GT(w, 0) << e.name;
            EXPECT_GT(h, 0) << e.name;
            EXPECT_LE(x + w, static_cast<int>(atlases[a].width)) << e.name;
            EXPECT_LE(y + h, static_cast<int>(atlases[a].height)) << e.name;
            // Neighbours never overlap.
            for (int j = 0; j < i; ++j) {
                const AtlasImage& o = atlas.images[j];
                int ox = toPixels(o.x, atlases[a].width), oy = toPixels(o.y, atlases[a].height);
                int ow = toPixels(o.width, atlases[a].width), oh = toPixels(o.height, atlases[a].height);
                // Two rectangles are apart when one lies wholly left of, right of, above or below
                // the other; shared edges count as apart because the tests use <=.
                bool apart = x + w <= ox || ox + ow <= x || y + h <= oy || oy + oh <= y;
                EXPECT_TRUE(apart) << e.name << " overlaps " << o.name;
            }
        }
    }
    // The set's size equals the total only if no name repeats, across all atlases, not just within
    // one.
    EXPECT_EQ(total, 50);
    EXPECT_EQ(names.size(), 50u);
}

TEST(EmbeddedImagesTest, SpriteRectanglesMatchTheTables)
{
    // A hand-written pixel rectangle for one table entry, with its atlas size for turning it into
    // fractions.
    struct Row { const AtlasImage* table; int count; int atlasW, atlasH; int index; const wchar_t* name; int x, y, w, h; };
    const Row rows[] = {
        {mainAtlasImages, mainAtlasImageCount, 2048, 1024, 0, L"Ring", 0, 0, 560, 560},
        {mainAtlasImages, mainAtlasImageCount, 2048, 1024, 4, L"AnchorLine", 1172, 0, 98, 1},
        {mainAtlasImages, mainAtlasImageCount, 2048, 1024, 15, L"Player1", 0, 593, 64, 64},
        {mainAtlasImages, mainAtlasImageCount, 2048, 1024, 25, L"TrailLine", 554, 593, 34, 2},
        {mainAtlasImages, mainAtlasImageCount, 2048, 1024, 31, L"Life", 730, 593, 16, 16},
        {solarSystemAtlasImages, solarSystemAtlasImageCount, 512, 1024, 8, L"Trophy", 377, 663, 78, 82},
        {solarSystemAtlasImages, solarSystemAtlasImageCount, 512, 1024, 10, L"Key", 442, 221, 32, 32},
        {sunRingsAtlasImages, sunRingsAtlasImageCount, 1024, 2048, 2, L"SunRing0", 605, 0, 336, 336},
        {titleAtlasImages, titleAtlasImageCount, 1024, 1024, 1, L"KelvaraSeriesTitle", 587, 0, 408, 365},
        {titleAtlasImages, titleAtlasImageCount, 1024, 1024, 2, L"GameSelectorArrow", 0, 366, 70, 181},
    };
    for (const Row& r : rows) {
        // Checked before indexing so a shrunken table fails instead of reading past its end.
        ASSERT_LT(r.index, r.count);
        const AtlasImage& e = r.table[r.index];
        EXPECT_EQ(e.name, r.name);
        // Compared as the same float division the table stores, for example 1172 / 2048 for
        // AnchorLine's x.
        EXPECT_FLOAT_EQ(e.x, float(r.x) / float(r.atlasW)) << r.name;
        EXPECT_FLOAT_EQ(e.y, float(r.y) / float(r.atlasH)) << r.name;
        EXPECT_FLOAT_EQ(e.width, float(r.w) / float(r.atlasW)) << r.name;
        EXPECT_FLOAT_EQ(e.height, float(r.h) / float(r.atlasH)) << r.name;
    }
}

// Textures are filtered linearly, so a sprite whose edge pixels were opaque
// would bleed its neighbours in. Only the two line sprites, which are
// stretched along their length, are opaque up to their ends.
TEST(EmbeddedImagesTest, SpriteBordersAreTransparentAndSpritesAreNotEmpty)
{
    ResourceList resources;
    for (size_t a = 0; a < resources.textureAtlases.size(); ++a) {
        const TextureAtlas& atlas = *resources.textureAtlases[a];
        ImageData image = Stb_imageLoader::loadFromMemory(atlas.data, atlas.dataSize);
        ASSERT_NE(image.pixels, nullptr);
        // Four bytes per pixel with alpha last, row-major over the decoded width.
        auto alpha = [&](int x, int y) { return image.pixels[(size_t(y) * image.width + x) * 4 + 3]; };
        for (int i = 0; i < atlas.numImages; ++i) {
            const AtlasImage& e = atlas.images[i];
            int x0 = toPixels(e.x, image.width), y0 = toPixels(e.y, image.height);
            int w = toPixels(e.width, image.width), h = toPixels(e.height, image.height);
            int visible = 0, borderOpaque = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    // The outermost one-pixel ring of the sprite's rectangle.
                    bool border = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                    if (alpha(x, y) > 0)
                        ++visible;
                    if (border && alpha(x, y) > 0)
                        ++borderOpaque;
                }
            // A loose floor that also suits thin sprites: 98x1 AnchorLine needs min(98, 99) / 2 =
            // 49 visible pixels, a 560x560 Ring needs 1120 / 2 = 560.
            EXPECT_GE(visible, std::min(w * h, w + h) / 2) << e.name;
            if (e.name == L"TrailLine" || e.name == L"AnchorLine") {
                // Opaque along the length (down the image), soft across it.
                int mid = x0 + w / 2;
                for (int y = y0; y < y0 + h; ++y)
                    EXPECT_EQ(alpha(mid, y), 255) << e.name;
                // The top corners must stay mostly transparent, so the line is soft across its
                // width.
                EXPECT_LT(alpha(x0, y0), 64) << e.name;
                EXPECT_LT(alpha(x0 + w - 1, y0), 64) << e.name;
            } else {
                EXPECT_EQ(borderOpaque, 0) << e.name;
            }
        }
        // The loader's pixel array is freed here with delete[]; an ASSERT failing earlier in this
        // loop skips the free.
        delete[] image.pixels;
    }
}

TEST(EmbeddedImagesTest, RingIsAThinCircleOfRadius280TransparentInside)
{
    // Ring is the main atlas's first sprite, 560x560 at the origin, so its centre is pixel (280,
    // 280).
    ImageData image = Stb_imageLoader::loadFromMemory(MainAtlas().data, MainAtlas().dataSize);
    ASSERT_NE(image.pixels, nullptr);
    auto alpha = [&](int x, int y) { return image.pixels[(size_t(y) * image.width + x) * 4 + 3]; };
    // Both the centre and a point 180 pixels above it lie inside the circle and must be empty.
    EXPECT_EQ(alpha(280, 280), 0);
    EXPECT_EQ(alpha(280, 100), 0);
    // The line sits just inside radius 280 on every side.
    int darkest = 0;
    // Scans the top ten rows at the centre column for the ring's line; the second scan does the
    // same over the right ten columns at the centre row.
    for (int y = 0; y < 10; ++y)
        darkest = std::max(darkest, int(alpha(280, y)));
    EXPECT_GT(darkest, 200);
    darkest = 0;
    for (int x = 550; x < 560; ++x)
        darkest = std::max(darkest, int(alpha(x, 280)));
    EXPECT_GT(darkest, 200);
    // Freed after the checks; a failed ASSERT above returns before this line.
    delete[] image.pixels;
}
