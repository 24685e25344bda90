// Fonts and text of both drawers, read back from a real GL context: one body
// per behaviour, run for each renderer. The shader drawer's cached text
// geometry is checked where it has it; the fixed-function drawer lays text
// out at the call's scale, the shader drawer at scale 1.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "support/DrawerFixture.h"
#include "support/FakeGlyphSource.h"
#include "support/LogCapture.h"
#include "support/RendererTraits.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const wchar_t* const gameFace = L"LeagueGothic-Regular";

template <class D>
class TextBothRenderers : public DrawerFixture<D>
{
protected:
    typedef typename DrawerFixture<D>::Box Box;

    const FontTable::FontRecord* font(const std::wstring& name)
    {
        return RendererTraits<D>::findFont(this->drawer, name);
    }

    int litIn(const Box& box)
    {
        int inside = 0, outside = 0;
        this->countLit(box, inside, outside);
        return inside;
    }
};
}

TYPED_TEST_SUITE(TextBothRenderers, BothRenderers);

TYPED_TEST(TextBothRenderers, TextIsDrawnWhereItsLayoutPutsItAtTheCallsScale)
{
    typedef RendererTraits<TypeParam> R;
    typedef typename TestFixture::Box Box;
    TypeParam& drawer = this->drawer;
    LogCapture log;
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    EXPECT_TRUE(log.contains(R::log(L"Font TimeFont loaded.")));
    ASSERT_NE(this->font(L"TimeFont"), nullptr);
    EXPECT_EQ(this->font(L"TimeFont")->glyphs.size(), 97u);

    TextLayout layout;
    drawer.drawText(L"HI!", L"TimeFont", layout, TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    if constexpr (R::shaderRenderer)
    {
        const GLESTextRenderer::TextCacheEntry* entry = drawer.getTextRenderer().findCacheEntry(&layout);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->runs.size(), 1u);
        EXPECT_EQ(entry->runs[0].vertexCount, 18);
    }

    // The glyphs stand on the baseline at y = 120, from x = 100 on.
    float right = 100 + layout.glyphs.back().x + drawer.getImageInfo(layout.glyphs.back().imageName)->width;
    float top = 120 + layout.glyphs.front().y;
    const Box box{99, (int)top - 1, (int)right + 2, 122};
    int inside = 0, outside = 0;
    this->countLit(box, inside, outside);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);

    // A filled layout is drawn as it is, whatever text comes with it.
    this->clearScreen();
    drawer.drawText(L"WWWWWW", L"TimeFont", layout, TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    int again = 0;
    this->countLit(box, again, outside);
    EXPECT_EQ(again, inside);
    EXPECT_EQ(outside, 0);

    // Direct text draws the same pixels.
    this->clearScreen();
    drawer.drawTextDirect(L"HI!", L"TimeFont", TwoFloats(100, 120), 320, 0, 1.0f, white, 1.0f);
    int direct = 0;
    this->countLit(box, direct, outside);
    EXPECT_NEAR(direct, inside, inside / 20);
    EXPECT_EQ(outside, 0);

    // At scale 2 the text is drawn twice the size; the fixed-function drawer
    // lays it out at that scale (every offset doubles), the shader drawer
    // keeps the layout at scale 1 and scales its geometry.
    TextLayout twice;
    this->clearScreen();
    drawer.drawText(L"HI!", L"TimeFont", twice, TwoFloats(10, 150), 320, 0, 2.0f, white, 1.0f);
    ASSERT_EQ(twice.glyphs.size(), 3u);
    const float layoutScale = R::layoutAtCallScale ? 2.0f : 1.0f;
    EXPECT_FLOAT_EQ(twice.glyphs[2].x, layoutScale * layout.glyphs[2].x);
    EXPECT_FLOAT_EQ(twice.glyphs[0].y, layoutScale * layout.glyphs[0].y);
    EXPECT_GT(this->countLit(), 3 * inside);
}

TYPED_TEST(TextBothRenderers, ACharacterOutsideTheSetIsAddedOnDemandAndTheSpriteOnItsPageStaysTextured)
{
    typedef RendererTraits<TypeParam> R;
    typedef typename TestFixture::Box Box;
    TypeParam& drawer = this->drawer;
    // The sprite is the font's own "I", on the page the new glyph goes into.
    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    ASSERT_EQ(drawer.getImageInfo(L"TimeFont\u00e9"), nullptr);
    const ImageInfo* sprite = drawer.getImageInfo(L"TimeFontI");
    ASSERT_NE(sprite, nullptr);
    const int w = (int)sprite->width, h = (int)sprite->height;
    drawer.drawImage(L"TimeFontI", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    const int first = this->litIn(Box{9, 9, 11 + w, 11 + h});
    ASSERT_GT(first, 50);
    ASSERT_LT(first, w * h);  // the glyph's shape, not its whole rectangle

    LogCapture log;
    TextLayout layout;
    drawer.drawText(L"\u00e9", L"TimeFont", layout, TwoFloats(150, 120), 320, 0, 1.0f, white, 1.0f);
    EXPECT_TRUE(log.contains(R::log(L"Loading missing glyph \u00e9 to font TimeFont")));
    EXPECT_TRUE(log.contains(R::log(L"Glyph inserted into existing atlas.")));
    const ImageInfo* e = drawer.getImageInfo(L"TimeFont\u00e9");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->texture, this->font(L"TimeFont")->texture);
    EXPECT_EQ(e->texture, sprite->texture);
    ASSERT_EQ(layout.glyphs.size(), 1u);

    // The upload bound the page and then none: the new glyph and the sprite
    // after it bind the page again instead of drawing plain white rectangles.
    const GlyphPlacement& p = layout.glyphs[0];
    const int ex = (int)(150 + p.x), ey = (int)(120 + p.y);
    const Box glyphBox{ex - 1, ey - 1, ex + (int)e->width + 1, ey + (int)e->height + 1};
    const int glyph = this->litIn(glyphBox);
    EXPECT_GT(glyph, 50);
    EXPECT_LT(glyph, (int)(e->width * e->height));
    drawer.drawImage(L"TimeFontI", TwoFloats(80, 10), TwoFloats(1, 1), white, 1.0f);
    EXPECT_EQ(this->litIn(Box{79, 9, 81 + w, 11 + h}), first);

    // Found in the glyph map from now on: no second upload, and drawn
    // directly the same.
    log.clear();
    this->clearScreen();
    drawer.drawTextDirect(L"\u00e9", L"TimeFont", TwoFloats(150, 120), 320, 0, 1.0f, white, 1.0f);
    EXPECT_FALSE(log.contains(R::log(L"Loading missing glyph \u00e9 to font TimeFont")));
    EXPECT_NEAR(this->litIn(glyphBox), glyph, glyph / 10);
}

TYPED_TEST(TextBothRenderers, AFullAtlasGetsANewPageAndReleasingTheFontFreesEveryPage)
{
    typedef RendererTraits<TypeParam> R;
    typedef typename TestFixture::Box Box;
    TypeParam& drawer = this->drawer;
    FakeFontAtlasCreator creator;  // cells of 32 in a 512 atlas, solid glyphs
    creator.standard.bitmapW = 20;
    creator.standard.bitmapH = 31;
    creator.standard.top = 31;
    creator.standard.value = 200;
    R::setFontAtlasCreator(drawer, &creator);
    // Asked for at 150 pixels, so that the wide glyphs below are within a
    // glyph's limits (twice the size); the fake's cells do not grow with it.
    drawer.loadFont(gameFace, 150.0f, L"Fake");
    ASSERT_NE(this->font(L"Fake"), nullptr);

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
    EXPECT_EQ(log.count(R::log(L"Need new atlas to accommodate missing glyph.")), 1);
    EXPECT_TRUE(log.contains(R::log(L"New atlas initialised.")));
    const FontTable::FontRecord* record = this->font(L"Fake");
    ASSERT_EQ(record->textures.size(), 2u);
    EXPECT_EQ(record->texture, record->textures[1]);
    const ImageInfo* last = drawer.getImageInfo(std::wstring(L"Fake") + extra.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->texture, record->textures[1]);
    EXPECT_FLOAT_EQ(last->width, 40.0f);

    if constexpr (R::shaderRenderer)
    {
        // The cached text draws one run per page.
        const GLESTextRenderer::TextCacheEntry* entry = drawer.getTextRenderer().findCacheEntry(&layout);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->runs.size(), 2u);
        EXPECT_LT(entry->runs[0].texture, entry->runs[1].texture);
        EXPECT_EQ(entry->runs[0].vertexCount + entry->runs[1].vertexCount, 6 * 11);
        EXPECT_EQ(entry->runs[1].firstVertex, entry->runs[0].vertexCount);
    }

    // The glyph on the new page is drawn from it (a 20-wide block at x = 3000
    // would be off screen; draw it alone at the origin).
    TextLayout alone;
    this->clearScreen();
    drawer.drawText(std::wstring(1, extra.back()), L"Fake", alone, TwoFloats(10, 40), 320, 0, 1.0f, white, 1.0f);
    int inside = 0, outside = 0;
    this->countLit(Box{11, 9, 31, 40}, inside, outside);
    EXPECT_EQ(inside, 20 * 31);
    EXPECT_EQ(outside, 0);

    // Releasing the font frees both pages and every glyph image.
    std::vector<unsigned int> pages = record->textures;
    drawer.releaseFont(L"Fake");
    EXPECT_TRUE(log.contains(R::log(L"Font Fake released.")));
    EXPECT_EQ(this->font(L"Fake"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"FakeA"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(std::wstring(L"Fake") + extra.front()), nullptr);
    EXPECT_EQ(drawer.getImageInfo(std::wstring(L"Fake") + extra.back()), nullptr);
    for (unsigned int page : pages)
        EXPECT_EQ(glIsTexture(page), GL_FALSE);
    if constexpr (R::shaderRenderer)
    {
        EXPECT_EQ(drawer.getTextRenderer().findCacheEntry(&layout), nullptr);
    }
    this->clearScreen();
    drawer.drawText(L"A", L"Fake", alone, TwoFloats(10, 40), 320, 0, 1.0f, white, 1.0f);
    EXPECT_EQ(this->countLit(), 0);
}

TYPED_TEST(TextBothRenderers, FontLoadingFailuresAndRepeats)
{
    typedef RendererTraits<TypeParam> R;
    TypeParam& drawer = this->drawer;
    LogCapture log;
    drawer.loadFont(L"NoSuchFace", 32.0f, L"Missing");
    EXPECT_TRUE(log.contains(R::log(L"Font file NoSuchFace doesn't exist.")));
    EXPECT_EQ(this->font(L"Missing"), nullptr);
    drawer.releaseFont(L"Missing");
    EXPECT_TRUE(log.contains(R::log(L"Could not find font Missing to release.")));

    drawer.loadFont(gameFace, 64.0f, L"TimeFont");
    unsigned int texture = this->font(L"TimeFont")->texture;
    drawer.loadFont(gameFace, 96.0f, L"TimeFont");
    EXPECT_TRUE(log.contains(R::log(L"Font TimeFont is already loaded; keeping the first.")));
    EXPECT_EQ(this->font(L"TimeFont")->texture, texture);
    EXPECT_LT(this->font(L"TimeFont")->glyphs.at(L'A').lineHeight, 100.0f);  // still the 64 px glyphs

    // Text in a font that is not loaded draws nothing and keeps the layout empty.
    TextLayout layout;
    drawer.drawText(L"AB", L"Missing", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(this->countLit(), 0);
    EXPECT_EQ(this->font(L"Missing"), nullptr);

    if constexpr (R::shaderRenderer)
    {
        // An empty text: an entry without runs.
        drawer.drawText(L"", L"TimeFont", layout, TwoFloats(10, 100), 320, 0, 1.0f, white, 1.0f);
        ASSERT_NE(drawer.getTextRenderer().findCacheEntry(&layout), nullptr);
        EXPECT_TRUE(drawer.getTextRenderer().findCacheEntry(&layout)->runs.empty());
    }
}
