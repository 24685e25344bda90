// What only the shader drawer does with fonts and text, read back from a real
// GL context: its atlas textures and its cache of text geometry. What both
// drawers do is in TextBothRenderersTest.cpp.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/AppSettings.h"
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
    // Gives the tests direct access to the renderer's font records and text cache.
    GLESTextRenderer& text() { return drawer.getTextRenderer(); }
};
}

TEST_F(GLESTextTest, TheGamesFourFontsLoadFromTheBuildsFontsFolder)
{
    // The face must be found on disk, in a folder named "fonts".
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
        // Each font must have one atlas texture. Its "A" image, registered under the font name
        // followed by the character, must share that texture and match the glyph's width.
        const GLESTextRenderer::FontRecord* record = text().findFont(f.first);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->glyphs.size(), 97u);
        ASSERT_EQ(record->textures.size(), 1u);
        const ImageInfo* a = drawer.getImageInfo(std::wstring(f.first) + L"A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->texture, record->texture);
        EXPECT_NEAR(a->width, (int)record->glyphs.at(L'A').width, 0.01);
    }
    // At 96 pixels, the title font's line height is 105.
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
        // A second atlas is built from the same face and size to give the bytes the texture should
        // start with. Its image rows are fewer than the side of the square.
        FreetypeFontAtlas again(findFontFile(gameFace), f.second, &glyphs, f.first);
        const int side = again.getAtlasSize();
        const int rows = again.getImageRows();
        ASSERT_GT(rows, 0);
        ASSERT_LT(rows, side);
        // The buffer starts at 1 rather than 0, so that any byte glGetTexImage failed to write
        // would show as non-zero in the check below the image rows.
        std::vector<unsigned char> texture(static_cast<size_t>(side) * side * 4, 1);
        glBindTexture(GL_TEXTURE_2D, record->texture);
        // With RGBA bytes, an alignment of 4 adds no row padding, so each row is exactly side * 4
        // bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // The texture was bound and unbound behind the drawer's back, so its cached binding no
        // longer matches GL and must be reset.
        drawer.resetBindingCaches();
        // For example, a side of 512 with 200 rows gives 512 * 200 * 4 = 409600 bytes.
        const size_t imageBytes = static_cast<size_t>(side) * rows * 4;
        ASSERT_EQ(static_cast<size_t>(again.dataSize), imageBytes);
        EXPECT_EQ(std::memcmp(texture.data(), again.data, imageBytes), 0);
        size_t nonZero = 0;
        for (size_t i = imageBytes; i < texture.size(); ++i)
            nonZero += texture[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        // And the glyphs are there.
        size_t covered = 0;
        // Starting at 3 and stepping by 4 reads only the alpha byte of each texel.
        for (size_t i = 3; i < imageBytes; i += 4)
            covered += texture[i] > 128;
        EXPECT_GT(covered, 1000u);
    }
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
    // The pixel is sampled at the centre of the glyph's image rectangle. Red at alpha 0.5 over
    // black gives about 255 * 0.5 = 128.
    std::array<int, 3> c = gl.pixel((int)(100 + p.x + i->width / 2), (int)(120 + p.y + i->height / 2));
    EXPECT_NEAR(c[0], 128, 3);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 0);
}

TEST_F(GLESTextTest, AFilledLayoutKeepsItsTextUntilCleared)
{
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    TextLayout layout;
    // The first draw fills the layout with one "I". Later draws with the same layout reuse those
    // placements and ignore the new text.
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
    // Four glyphs at 6 vertices each give the run's 24 vertices.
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
    // The wide text must light more than four times the narrow one, so the two results can be told
    // apart.
    ASSERT_GT(wide, 4 * narrow);

    shown = other;  // onto the address whose entry holds "I"
    clearScreen();
    // The text is ignored because the assigned layout already holds placements.
    drawer.drawText(L"ignored", L"TimeFont", shown, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(countLit(), wide);

    TextLayout narrowAgain;
    drawer.drawText(L"I", L"TimeFont", narrowAgain, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    // A moved-in layout must likewise show its own "I", not the "WWWW" last drawn from that
    // address.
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
    // After 1800 frames without a draw, the entry is still cached; the 1801st frame removes it.
    for (int i = 0; i < 1800; ++i)
        drawer.endFrame();
    ASSERT_NE(text().findCacheEntry(&layout), nullptr);
    drawer.endFrame();
    EXPECT_EQ(text().findCacheEntry(&layout), nullptr);

    // Rebuilt from the placements it holds, not laid out again.
    drawer.beginFrame();
    drawer.drawText(L"other text", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    ASSERT_NE(text().findCacheEntry(&layout), nullptr);
    // 12 vertices are two glyphs at 6 each: the "AB" the layout still holds, not the new text.
    EXPECT_EQ(text().findCacheEntry(&layout)->runs[0].vertexCount, 12);
    EXPECT_GT(countLit(), 50);
}

