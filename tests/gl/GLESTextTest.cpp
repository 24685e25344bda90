// Fonts and text of the shader drawer, read back from a real GL context.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/AppSettings.h"
#include "support/FakeGlyphSource.h"
#include "support/GLESDrawerFixture.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const wchar_t* const gameFace = L"LeagueGothic-Regular";

class GLESTextTest : public GLESDrawerFixture
{
protected:
    GLESTextRenderer& text() { return drawer.getTextRenderer(); }
};
}

TEST_F(GLESTextTest, TheGamesFourFontsLoadFromTheBuildsFontsFolder)
{
    FilePath file = findFontFile(gameFace);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(file.getParent().getFileName(), L"fonts");

    LogCapture log;
    const std::pair<const wchar_t*, float> fonts[] = {
        {L"TitleFont", 96.0f}, {L"WinnerFont", 128.0f}, {L"CountFont", 192.0f}, {L"TimeFont", 64.0f}};
    for (const auto& f : fonts)
    {
        SCOPED_TRACE(f.first);
        drawer.loadFont(gameFace, f.second, f.first);
        EXPECT_TRUE(log.contains(std::wstring(L"GLESDrawer: Font ") + f.first + L" loaded."));
        const GLESTextRenderer::FontRecord* record = text().findFont(f.first);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->glyphs.size(), 97u);
        ASSERT_EQ(record->textures.size(), 1u);
        const ImageInfo* a = drawer.getImageInfo(std::wstring(f.first) + L"A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->texture, record->texture);
        EXPECT_NEAR(a->width, (int)record->glyphs.at(L'A').width, 0.01);
    }
    EXPECT_FLOAT_EQ(text().findFont(L"TitleFont")->glyphs.at(L'A').lineHeight, 105.0f);
}

TEST_F(GLESTextTest, AnAtlasTextureIsItsImageRowsWithZerosBelow)
{
    // The atlas keeps only the rows of its cells; the texture is still the
    // whole square, the rows below them zero: what a whole image would give.
    const std::pair<const wchar_t*, float> fonts[] = {{L"CountFont", 192.0f}, {L"TimeFont", 64.0f}};
    for (const auto& f : fonts)
    {
        SCOPED_TRACE(f.first);
        drawer.loadFont(gameFace, f.second, f.first);
        const GLESTextRenderer::FontRecord* record = text().findFont(f.first);
        ASSERT_NE(record, nullptr);
        GlyphMap glyphs;
        FreetypeFontAtlas again(findFontFile(gameFace), f.second, &glyphs, f.first);
        const int side = again.getAtlasSize();
        const int rows = again.getImageRows();
        ASSERT_GT(rows, 0);
        ASSERT_LT(rows, side);
        std::vector<unsigned char> texture(static_cast<size_t>(side) * side * 4, 1);
        glBindTexture(GL_TEXTURE_2D, record->texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        drawer.resetBindingCaches();
        const size_t imageBytes = static_cast<size_t>(side) * rows * 4;
        ASSERT_EQ(static_cast<size_t>(again.dataSize), imageBytes);
        EXPECT_EQ(std::memcmp(texture.data(), again.data, imageBytes), 0);
        size_t nonZero = 0;
        for (size_t i = imageBytes; i < texture.size(); ++i)
            nonZero += texture[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        // And the glyphs are there.
        size_t covered = 0;
        for (size_t i = 3; i < imageBytes; i += 4)
            covered += texture[i] > 128;
        EXPECT_GT(covered, 1000u);
    }
}

TEST_F(GLESTextTest, TextIsDrawnWhereItsLayoutPutsIt)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    TextLayout layout;
    drawer.drawText(L"HI!", L"TimeFont", layout, TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    const GLESTextRenderer::TextCacheEntry* entry = text().findCacheEntry(&layout);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->runs.size(), 1u);
    EXPECT_EQ(entry->runs[0].vertexCount, 18);

    // The glyphs stand on the baseline at y = 120, from x = 100 on.
    float right = 100 + layout.glyphs.back().x + drawer.getImageInfo(layout.glyphs.back().imageName)->width;
    float top = 120 + layout.glyphs.front().y;
    int inside = 0, outside = 0;
    countLit(Box{99, (int)top - 1, (int)right + 2, 122}, inside, outside);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);

    // Direct text draws the same pixels.
    clearScreen();
    drawer.drawTextDirect(L"HI!", L"TimeFont", TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    int directInside = 0, directOutside = 0;
    countLit(Box{99, (int)top - 1, (int)right + 2, 122}, directInside, directOutside);
    EXPECT_NEAR(directInside, inside, inside / 20);
    EXPECT_EQ(directOutside, 0);
}

TEST_F(GLESTextTest, ColourAndAlphaArePremultiplied)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    const float red[3] = {1.0f, 0.0f, 0.0f};
    TextLayout layout;
    drawer.drawText(L"I", L"TimeFont", layout, TwoFloats(100, 120), 320, 0, 1.0f, red, 0.5f);
    // The middle of the stem is fully covered: half red over black.
    const GlyphPlacement& p = layout.glyphs[0];
    const ImageInfo* i = drawer.getImageInfo(p.imageName);
    drawer.flushSprites(); // the window is read behind the drawer's back
    std::array<int, 3> c = gl.pixel((int)(100 + p.x + i->width / 2), (int)(120 + p.y + i->height / 2));
    EXPECT_NEAR(c[0], 128, 3);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 0);
}

TEST_F(GLESTextTest, AFilledLayoutKeepsItsTextUntilCleared)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    TextLayout layout;
    drawer.drawText(L"I", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    int first = countLit();
    clearScreen();
    drawer.drawText(L"WWWW", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(countLit(), first);
    EXPECT_EQ(layout.glyphs.size(), 1u);

    layout.clear();
    clearScreen();
    drawer.drawText(L"WWWW", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_GT(countLit(), 4 * first);
    EXPECT_EQ(text().cacheSize(), 1u);
    EXPECT_EQ(text().findCacheEntry(&layout)->runs[0].vertexCount, 24);
}

TEST_F(GLESTextTest, ALayoutCopiedOrMovedOntoACachedAddressShowsItsOwnText)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    TextLayout shown, other;
    drawer.drawText(L"WWWW", L"TimeFont", other, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    int wide = countLit();
    clearScreen();
    drawer.drawText(L"I", L"TimeFont", shown, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    int narrow = countLit();
    ASSERT_GT(wide, 4 * narrow);

    shown = other;  // onto the address whose entry holds "I"
    clearScreen();
    drawer.drawText(L"ignored", L"TimeFont", shown, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(countLit(), wide);

    TextLayout narrowAgain;
    drawer.drawText(L"I", L"TimeFont", narrowAgain, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    shown = std::move(narrowAgain);
    clearScreen();
    drawer.drawText(L"ignored", L"TimeFont", shown, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(countLit(), narrow);
}

TEST_F(GLESTextTest, CacheEntriesAgeOutAfter1801FramesWithoutADraw)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    TextLayout layout;
    drawer.drawText(L"AB", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    for (int i = 0; i < 1800; ++i)
        drawer.endFrame();
    ASSERT_NE(text().findCacheEntry(&layout), nullptr);
    drawer.endFrame();
    EXPECT_EQ(text().findCacheEntry(&layout), nullptr);

    // Rebuilt from the placements it holds, not laid out again.
    drawer.beginFrame();
    drawer.drawText(L"other text", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    ASSERT_NE(text().findCacheEntry(&layout), nullptr);
    EXPECT_EQ(text().findCacheEntry(&layout)->runs[0].vertexCount, 12);
    EXPECT_GT(countLit(), 50);
}

TEST_F(GLESTextTest, ACharacterOutsideTheSetIsAddedOnDemandAndDrawn)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    ASSERT_EQ(drawer.getImageInfo(L"TimeFont\u00e9"), nullptr);
    LogCapture log;
    TextLayout layout;
    drawer.drawText(L"\u00e9", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_TRUE(log.contains(L"GLESDrawer: Loading missing glyph \u00e9 to font TimeFont"));
    EXPECT_TRUE(log.contains(L"GLESDrawer: Glyph inserted into existing atlas."));
    const ImageInfo* e = drawer.getImageInfo(L"TimeFont\u00e9");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->texture, text().findFont(L"TimeFont")->texture);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    int lit = countLit();
    EXPECT_GT(lit, 50);

    // Found in the glyph map from now on, and drawn directly too.
    log.clear();
    clearScreen();
    drawer.drawTextDirect(L"\u00e9", L"TimeFont", TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_FALSE(log.contains(L"GLESDrawer: Loading missing glyph \u00e9 to font TimeFont"));
    EXPECT_NEAR(countLit(), lit, lit / 10);
}

TEST_F(GLESTextTest, AFullAtlasGetsANewPageAndTextOverBothPagesDrawsTwoRuns)
{
    FakeFontAtlasCreator creator;  // cells of 32 in a 512 atlas, solid glyphs
    creator.standard.bitmapW = 20;
    creator.standard.bitmapH = 31;
    creator.standard.top = 31;
    creator.standard.value = 200;
    text().setFontAtlasCreator(&creator);
    // Asked for at 150 pixels, so that the wide glyphs below are within a
    // glyph's limits (twice the size); the fake's cells do not grow with it.
    drawer.loadFont(gameFace, 150.0f, L"Fake");
    ASSERT_NE(text().findFont(L"Fake"), nullptr);

    FakeGlyph wide = creator.standard;  // one per row
    wide.advance = 299;
    wide.width = 40;
    std::wstring extra;
    for (wchar_t c = 0x100; c < 0x100 + 10; ++c)
    {
        creator.lastSource->special[c] = wide;
        extra += c;
    }
    LogCapture log;
    TextLayout layout;
    // Rows at 224 ... 480 fill the first page; the tenth goes on a new one.
    drawer.drawText(extra.substr(0, 9) + L"A" + extra.substr(9), L"Fake", layout, TwoFloats(0, 40), 100000, 0,
                    1.0f, white, 1.0f);
    EXPECT_EQ(log.count(L"GLESDrawer: Need new atlas to accommodate missing glyph."), 1);
    EXPECT_TRUE(log.contains(L"GLESDrawer: New atlas initialised."));
    const GLESTextRenderer::FontRecord* record = text().findFont(L"Fake");
    ASSERT_EQ(record->textures.size(), 2u);
    EXPECT_EQ(record->texture, record->textures[1]);
    const ImageInfo* last = drawer.getImageInfo(std::wstring(L"Fake") + extra.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->texture, record->textures[1]);
    EXPECT_FLOAT_EQ(last->width, 40.0f);

    const GLESTextRenderer::TextCacheEntry* entry = text().findCacheEntry(&layout);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->runs.size(), 2u);
    EXPECT_LT(entry->runs[0].texture, entry->runs[1].texture);
    EXPECT_EQ(entry->runs[0].vertexCount + entry->runs[1].vertexCount, 6 * 11);
    EXPECT_EQ(entry->runs[1].firstVertex, entry->runs[0].vertexCount);

    // The glyph on the new page is drawn from it (a 20-wide block at x = 3000
    // would be off screen; draw it alone at the origin).
    TextLayout alone;
    clearScreen();
    drawer.drawText(std::wstring(1, extra.back()), L"Fake", alone, TwoFloats(10, 40), 320, 0, 1.0f, white, 1.0f);
    int inside = 0, outside = 0;
    countLit(Box{11, 9, 31, 40}, inside, outside);
    EXPECT_EQ(inside, 20 * 31);
    EXPECT_EQ(outside, 0);

    // Releasing the font frees both pages and every glyph image.
    std::vector<unsigned int> pages = record->textures;
    drawer.releaseFont(L"Fake");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Font Fake released."));
    EXPECT_EQ(text().findFont(L"Fake"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"FakeA"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(std::wstring(L"Fake") + extra.front()), nullptr);
    EXPECT_EQ(drawer.getImageInfo(std::wstring(L"Fake") + extra.back()), nullptr);
    for (unsigned int page : pages)
        EXPECT_EQ(glIsTexture(page), GL_FALSE);
    EXPECT_EQ(text().findCacheEntry(&layout), nullptr);
    clearScreen();
    drawer.drawText(L"A", L"Fake", alone, TwoFloats(10, 40), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(countLit(), 0);
}

TEST_F(GLESTextTest, FontLoadingFailuresAndRepeats)
{
    LogCapture log;
    drawer.loadFont(L"NoSuchFace", 32.0f, L"Missing");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Font file NoSuchFace doesn't exist."));
    EXPECT_EQ(text().findFont(L"Missing"), nullptr);

    drawer.releaseFont(L"Missing");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Could not find font Missing to release."));

    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    unsigned int texture = text().findFont(L"TimeFont")->texture;
    drawer.loadFont(gameFace, 96.0f, L"TimeFont");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Font TimeFont is already loaded; keeping the first."));
    EXPECT_EQ(text().findFont(L"TimeFont")->texture, texture);
    EXPECT_LT(text().findFont(L"TimeFont")->glyphs.at(L'A').lineHeight, 100.0f);  // still the 64 px glyphs

    // Text in a font that is not loaded draws nothing and keeps the layout empty.
    TextLayout layout;
    drawer.drawText(L"AB", L"Missing", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(countLit(), 0);

    // An empty text: an entry without runs.
    drawer.drawText(L"", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    ASSERT_NE(text().findCacheEntry(&layout), nullptr);
    EXPECT_TRUE(text().findCacheEntry(&layout)->runs.empty());
}
