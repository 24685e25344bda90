// Text layout on a synthetic font: every glyph advances 10, sits 1 right of
// the pen and rises 8 above the baseline; lines are 12 apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zolkit/drawing/TextLayout.h"

namespace
{
// Gives the space and A to E identical metrics, and names each image "F" plus its character. This
// matches the font name "F" passed to every layout call, so the expected image name of a placement
// is simply "F" plus its character.
GlyphMap makeFont()
{
    GlyphMap map;
    for (wchar_t c : std::wstring(L" ABCDE"))
    {
        Glyph g;
        g.imageName = std::wstring(L"F") + c;
        g.width = 8.0f;
        g.bearingX = 1.0f;
        g.advance = 10.0f;
        g.bitmapTop = 8.0f;
        g.lineHeight = 12.0f;
        map[c] = g;
    }
    return map;
}

struct Placed
{
    wchar_t c;
    float x;
    float y;
};

struct LayoutCase
{
    const char* name;
    std::wstring text;
    float maxWidth;
    float scale;
    int alignment;
    std::vector<Placed> expected;
};

class NoGlyphs : public MissingGlyphCallback
{
public:
    GlyphMap::iterator onMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring&) override
    {
        asked.push_back(c);
        return glyphs->end();
    }
    std::wstring asked;
};
}

// Each case is worked from the font's fixed numbers. A glyph sits at pen x plus 1 and at line y
// minus 8. In "wraps at the last space" (width 45), A and B end at 20 and the space at 30, but D
// would end at 50, so the line breaks at the space and C starts the next line at x 1, y 12 − 8 =
// 4. In "centred", ten glyphs are 100 wide in 400, so the offset is 150 and the first A is at 151.
// In "centred wrap", AB is 20 wide in 35, giving an offset of 7.5 and A at 8.5.
TEST(TextLayout, LinesWrapAndAlignAsTabled)
{
    // y of a glyph on line n at scale 1: 12 n - 8.
    const std::vector<LayoutCase> cases = {
        {"empty", L"", 100, 1, 0, {}},
        {"wraps at the last space", L"AB CD", 45, 1, 0,
         {{L'A', 1, -8}, {L'B', 11, -8}, {L'C', 1, 4}, {L'D', 11, 4}}},
        {"wraps inside a word", L"ABCDE", 25, 1, 0,
         {{L'A', 1, -8}, {L'B', 1, 4}, {L'C', 1, 16}, {L'D', 1, 28}, {L'E', 11, 28}}},
        {"keeps one glyph per line when nothing fits", L"ABC", 3, 1, 0,
         {{L'A', 1, -8}, {L'B', 1, 4}, {L'C', 1, 16}}},
        {"lone space on a tiny line", L"A B", 3, 1, 0, {{L'A', 1, -8}, {L'B', 1, 16}}},
        {"double newline leaves an empty line", L"A\n\nB", 100, 1, 0, {{L'A', 1, -8}, {L'B', 1, 16}}},
        {"centred", L"AAAAAAAAAA", 400, 1, 1,
         {{L'A', 151, -8}, {L'A', 161, -8}, {L'A', 171, -8}, {L'A', 181, -8}, {L'A', 191, -8},
          {L'A', 201, -8}, {L'A', 211, -8}, {L'A', 221, -8}, {L'A', 231, -8}, {L'A', 241, -8}}},
        {"right-aligned, each line alone", L"AB\nC", 400, 1, 2,
         {{L'A', 381, -8}, {L'B', 391, -8}, {L'C', 391, 4}}},
        {"centred wrap drops the space it breaks at", L"AB C", 35, 1, 1,
         {{L'A', 8.5f, -8}, {L'B', 18.5f, -8}, {L'C', 13.5f, 4}}},
        {"centring counts a trailing space", L"AB \nC", 40, 1, 1,
         {{L'A', 6, -8}, {L'B', 16, -8}, {L' ', 26, -8}, {L'C', 16, 4}}},
        {"scale 2", L"AB\nC", 100, 2, 0, {{L'A', 2, -16}, {L'B', 22, -16}, {L'C', 2, 8}}},
        {"scale 2 wraps at doubled advances", L"ABC", 45, 2, 0,
         {{L'A', 2, -16}, {L'B', 2, 8}, {L'C', 22, 8}}},
    };
    GlyphMap font = makeFont();
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        layout.layout(c.text, font, c.maxWidth, c.scale, c.alignment, L"F", nullptr);
        // An ASSERT here leaves the whole test on a count mismatch, so the later table rows are
        // not run. It also keeps the indexing below in range.
        ASSERT_EQ(layout.glyphs.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const GlyphPlacement& p = layout.glyphs[i];
            EXPECT_EQ(p.character, c.expected[i].c) << i;
            EXPECT_FLOAT_EQ(p.x, c.expected[i].x) << i;
            EXPECT_FLOAT_EQ(p.y, c.expected[i].y) << i;
            // Every placement's advance is expected to be the font's 10 multiplied by the scale,
            // whichever row it comes from.
            EXPECT_FLOAT_EQ(p.advance, 10.0f * c.scale) << i;
            EXPECT_EQ(p.imageName, std::wstring(L"F") + c.expected[i].c) << i;
        }
    }
}

TEST(TextLayout, LineSpacingIsAddedUnscaled)
{
    GlyphMap font = makeFont();
    TextLayout layout;
    layout.setLineSpacing(5.0f);
    layout.layout(L"A\nB", font, 100, 2, 0, L"F", nullptr);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // At scale 2 the line height and the rise are doubled but the spacing of 5 is not: 24 + 5 − 16
    // = 13.
    EXPECT_FLOAT_EQ(layout.glyphs[1].y, 2 * 12 + 5 - 2 * 8);

    // The width 35 forces a wrap after "AB", and the wrapped line is also expected to get the
    // extra 5: 12 + 5 − 8 = 9.
    layout.layout(L"AB C", font, 35, 1, 0, L"F", nullptr);  // a wrapped line too
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(layout.glyphs[2].y, 12 + 5 - 8);
}

TEST(TextLayout, CharacterWithoutGlyphIsAskedForThenSkipped)
{
    GlyphMap font = makeFont();
    NoGlyphs callback;
    TextLayout layout;
    // The callback returns the map's end, so é gets no placement and no advance. B then follows
    // A's advance of 10 directly and lands at 10 + 1 = 11.
    layout.layout(L"A\u00e9B", font, 100, 1, 0, L"F", &callback);
    EXPECT_EQ(callback.asked, L"\u00e9");
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[1].character, L'B');
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 11.0f);
}

TEST(TextLayout, GlyphMadeOnDemandIsPlaced)
{
    // The callback builds a glyph from the font name it is given, with advance 20 and rise 11. It
    // inserts the glyph into the caller's map and returns its position, so layout can place it.
    class MakesGlyphs : public MissingGlyphCallback
    {
    public:
        GlyphMap::iterator onMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring& fontName) override
        {
            Glyph g;
            g.imageName = fontName + c;
            g.advance = 20.0f;
            g.bitmapTop = 11.0f;
            g.lineHeight = 12.0f;
            return glyphs->insert(std::make_pair(c, g)).first;
        }
    } callback;
    GlyphMap font = makeFont();
    TextLayout layout;
    layout.layout(L"\u00e9A\u00e9", font, 100, 1, 0, L"F", &callback);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].imageName, L"F\u00e9");
    EXPECT_FLOAT_EQ(layout.glyphs[0].y, -11.0f);
    // A follows the made glyph's advance of 20, plus its own bearing of 1.
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, 21.0f);
    EXPECT_EQ(font.count(L'\u00e9'), 1u);  // made once, found the second time
}

TEST(TextLayout, RelayingReplacesAndClearEmpties)
{
    GlyphMap font = makeFont();
    TextLayout layout;
    layout.layout(L"ABC", font, 100, 1, 0, L"F", nullptr);
    // A second layout call is expected to replace the earlier glyphs, not append to them.
    layout.layout(L"D", font, 100, 1, 0, L"F", nullptr);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    EXPECT_EQ(layout.glyphs[0].character, L'D');
    layout.clear();
    EXPECT_TRUE(layout.glyphs.empty());
}
