// Fonts and text of the fixed-function drawer, read back from a real GL
// context.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "Zolkit/drawing/GLImmediateDrawer.h"
#include "support/DrawerFixture.h"
#include "support/FakeGlyphSource.h"
#include "support/LogCapture.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const wchar_t* const gameFace = L"LeagueGothic-Regular";

class GLImmediateTextTest : public DrawerFixture<GLImmediateDrawer>
{
};
}

TEST_F(GLImmediateTextTest, TextIsDrawnWhereItsLayoutPutsItAtTheCallsScale)
{
    LogCapture log;
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Font TimeFont loaded."));
    ASSERT_NE(drawer.findFont(L"TimeFont"), nullptr);
    EXPECT_EQ(drawer.findFont(L"TimeFont")->glyphs.size(), 97u);

    TextLayout layout;
    drawer.drawText(L"HI!", L"TimeFont", layout, TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    // The glyphs stand on the baseline at y = 120, from x = 100 on.
    float right = 100 + layout.glyphs.back().x + drawer.getImageInfo(layout.glyphs.back().imageName)->width;
    float top = 120 + layout.glyphs.front().y;
    const Box box{99, (int)top - 1, (int)right + 2, 122};
    int inside = 0, outside = 0;
    countLit(box, inside, outside);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);

    // A filled layout is drawn as it is, whatever text comes with it.
    clearScreen();
    drawer.drawText(L"WWWWWW", L"TimeFont", layout, TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    int again = 0;
    countLit(box, again, outside);
    EXPECT_EQ(again, inside);
    EXPECT_EQ(outside, 0);

    // Direct text draws the same pixels.
    clearScreen();
    drawer.drawTextDirect(L"HI!", L"TimeFont", TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    int direct = 0;
    countLit(box, direct, outside);
    EXPECT_NEAR(direct, inside, inside / 20);
    EXPECT_EQ(outside, 0);

    // Laid out at scale 2: every offset doubles.
    TextLayout twice;
    clearScreen();
    drawer.drawText(L"HI!", L"TimeFont", twice, TwoFloats(10, 150), 320, 0, 2.0f, white, 1.0f);
    ASSERT_EQ(twice.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(twice.glyphs[2].x, 2.0f * layout.glyphs[2].x);
    EXPECT_FLOAT_EQ(twice.glyphs[0].y, 2.0f * layout.glyphs[0].y);
    EXPECT_GT(countLit(), 3 * inside);
}

TEST_F(GLImmediateTextTest, SpriteThenTextWithANewGlyphThenTheSpriteIsStillTextured)
{
    // The sprite is the font's own "I", on the page the new glyph goes into.
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    const ImageInfo* sprite = drawer.getImageInfo(L"TimeFontI");
    ASSERT_NE(sprite, nullptr);
    const int w = (int)sprite->width, h = (int)sprite->height;
    drawer.drawImage(L"TimeFontI", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    int first = 0, outside = 0;
    countLit(Box{9, 9, 11 + w, 11 + h}, first, outside);
    ASSERT_GT(first, 50);
    ASSERT_LT(first, w * h);  // the glyph's shape, not its whole rectangle

    LogCapture log;
    TextLayout layout;
    drawer.drawText(L"\u00e9", L"TimeFont", layout, TwoFloats(150, 120), 320, 0, 1.0f, white, 1.0f);
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Loading missing glyph \u00e9 to font TimeFont"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Glyph inserted into existing atlas."));
    const ImageInfo* e = drawer.getImageInfo(L"TimeFont\u00e9");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->texture, sprite->texture);
    ASSERT_EQ(layout.glyphs.size(), 1u);

    // The upload bound the page and then none: the new glyph and the sprite
    // after it bind the page again instead of drawing plain white rectangles.
    const GlyphPlacement& p = layout.glyphs[0];
    const int ex = (int)(150 + p.x), ey = (int)(120 + p.y);
    int glyph = 0;
    countLit(Box{ex - 1, ey - 1, ex + (int)e->width + 1, ey + (int)e->height + 1}, glyph, outside);
    EXPECT_GT(glyph, 50);
    EXPECT_LT(glyph, (int)(e->width * e->height));
    drawer.drawImage(L"TimeFontI", TwoFloats(80, 10), TwoFloats(1, 1), white, 1.0f);
    int second = 0;
    countLit(Box{79, 9, 81 + w, 11 + h}, second, outside);
    EXPECT_EQ(second, first);

    // The glyph is in the map now: no second upload.
    log.clear();
    drawer.drawTextDirect(L"\u00e9", L"TimeFont", TwoFloats(250, 120), 320, 0, 1.0f, white, 1.0f);
    EXPECT_FALSE(log.contains(L"GLImmediateDrawer: Loading missing glyph \u00e9 to font TimeFont"));
}

TEST_F(GLImmediateTextTest, AFullAtlasGetsANewPageAndReleasingTheFontFreesEveryPage)
{
    FakeFontAtlasCreator creator;  // cells of 32 in a 512 atlas, solid glyphs
    creator.standard.bitmapW = 20;
    creator.standard.bitmapH = 31;
    creator.standard.top = 31;
    creator.standard.value = 200;
    drawer.setFontAtlasCreator(&creator);
    // Asked for at 150 pixels, so that the wide glyphs below are within a
    // glyph's limits (twice the size); the fake's cells do not grow with it.
    drawer.loadFont(gameFace, 150.0f, L"Fake");
    ASSERT_NE(drawer.findFont(L"Fake"), nullptr);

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
    drawer.drawText(extra, L"Fake", layout, TwoFloats(0, 40), 100000, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(log.count(L"GLImmediateDrawer: Need new atlas to accommodate missing glyph."), 1);
    const FontTable::FontRecord* record = drawer.findFont(L"Fake");
    ASSERT_EQ(record->textures.size(), 2u);
    const ImageInfo* last = drawer.getImageInfo(std::wstring(L"Fake") + extra.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->texture, record->textures[1]);

    // The glyph on the new page is drawn from it.
    TextLayout alone;
    clearScreen();
    drawer.drawText(std::wstring(1, extra.back()), L"Fake", alone, TwoFloats(10, 40), 320, 0, 1.0f, white, 1.0f);
    int inside = 0, outside = 0;
    countLit(Box{11, 9, 31, 40}, inside, outside);
    EXPECT_EQ(inside, 20 * 31);
    EXPECT_EQ(outside, 0);

    std::vector<unsigned int> pages = record->textures;
    drawer.releaseFont(L"Fake");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Font Fake released."));
    EXPECT_EQ(drawer.findFont(L"Fake"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"FakeA"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(std::wstring(L"Fake") + extra.back()), nullptr);
    for (unsigned int page : pages)
        EXPECT_EQ(glIsTexture(page), GL_FALSE);
    clearScreen();
    drawer.drawText(L"A", L"Fake", alone, TwoFloats(10, 40), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(countLit(), 0);
}

TEST_F(GLImmediateTextTest, FontLoadingFailuresAndRepeats)
{
    LogCapture log;
    drawer.loadFont(L"NoSuchFace", 32.0f, L"Missing");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Font file NoSuchFace doesn't exist."));
    EXPECT_EQ(drawer.findFont(L"Missing"), nullptr);
    drawer.releaseFont(L"Missing");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Could not find font Missing to release."));

    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    unsigned int texture = drawer.findFont(L"TimeFont")->texture;
    drawer.loadFont(gameFace, 96.0f, L"TimeFont");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Font TimeFont is already loaded; keeping the first."));
    EXPECT_EQ(drawer.findFont(L"TimeFont")->texture, texture);

    // Text in a font that is not loaded draws nothing and keeps the layout empty.
    TextLayout layout;
    drawer.drawText(L"AB", L"Missing", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(countLit(), 0);
    EXPECT_EQ(drawer.findFont(L"Missing"), nullptr);
}
