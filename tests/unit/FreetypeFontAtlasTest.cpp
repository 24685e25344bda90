// Font atlases made by FreeType from real files: the game's typeface that the
// build installs, and DejaVu from the system for a glyph outside the set.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "KelvaraFontPaths.h"
#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FontAtlasCharacters.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/TextLayout.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace
{
FilePath gameFont()
{
    return FilePath(Utf8Conversion::toWide(KELVARA_BUILD_FONT_FILE));
}

const FilePath dejaVu(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

bool anyCoverage(const unsigned char* rgba, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 0)
            return true;
    return false;
}
}

TEST(FreetypeFontAtlas, GameTypefaceGivesNinetySevenNamedGlyphs)
{
    ASSERT_TRUE(gameFont().exists()) << KELVARA_BUILD_FONT_FILE;
    GlyphMap glyphs;
    FreetypeFontAtlas atlas(gameFont(), 96.0f, &glyphs, L"TitleFont");
    ASSERT_EQ(glyphs.size(), 97u);
    ASSERT_EQ(atlas.numImages, 97);
    for (size_t i = 0; i < fontAtlasCharacters.size(); ++i)
    {
        wchar_t c = fontAtlasCharacters[i];
        EXPECT_EQ(atlas.images[i].name, std::wstring(L"TitleFont") + c);
        EXPECT_EQ(glyphs.at(c).imageName, std::wstring(L"TitleFont") + c);
        EXPECT_EQ(atlas.images[i].atlasName, L"LeagueGothic-Regular");
    }
    const Glyph& a = glyphs.at(L'A');
    EXPECT_GT(a.advance, 0.0f);
    EXPECT_GT(a.bitmapTop, 0.0f);
    EXPECT_EQ(atlas.getAtlasSize(), 2048);  // cells of 105: ten a side exceed 1024
    EXPECT_EQ(atlas.getImageRows(), 3 * 105);  // three rows of cells; the rest of the square is empty
    EXPECT_EQ(atlas.dataSize, 2048 * 3 * 105 * 4);

    // The cell of "A" holds its shape.
    const int side = atlas.getAtlasSize();
    const AtlasImage& e = atlas.images[fontAtlasCharacters.find(L'A')];
    int x0 = static_cast<int>(e.x * side), y0 = static_cast<int>(e.y * side);
    int covered = 0;
    for (int y = y0; y < y0 + atlas.getLineHeight(); ++y)
        for (int x = x0; x < x0 + atlas.getCellWidth(); ++x)
            if (atlas.data[(static_cast<size_t>(y) * side + x) * 4 + 3] > 128)
                ++covered;
    EXPECT_GT(covered, 200);
}

// The menus and banners are laid out around these numbers.
TEST(FreetypeFontAtlas, GameTypefaceMetrics)
{
    GlyphMap glyphs96;
    FreetypeFontAtlas atlas96(gameFont(), 96.0f, &glyphs96, L"TitleFont");
    EXPECT_EQ(atlas96.getLineHeight(), 105);

    GlyphMap glyphs128;
    FreetypeFontAtlas atlas128(gameFont(), 128.0f, &glyphs128, L"WinnerFont");
    TextLayout layout;
    layout.layout(L"disappointing draw!", glyphs128, 1280.0f, 1.0f, 0, L"WinnerFont", nullptr);
    ASSERT_EQ(layout.glyphs.size(), 19u);
    float width = 0.0f;
    for (const GlyphPlacement& p : layout.glyphs)
        width += p.advance;
    EXPECT_FLOAT_EQ(width, 664.0f);
    EXPECT_FLOAT_EQ(layout.glyphs.back().y, layout.glyphs.front().y - (glyphs128.at(L'!').bitmapTop -
                                                                      glyphs128.at(L'd').bitmapTop));
}

TEST(FreetypeFontAtlas, GlyphOutsideTheSetIsRenderedOnDemand)
{
    ASSERT_TRUE(dejaVu.exists());
    GlyphMap glyphs;
    FreetypeFontAtlas atlas(dejaVu, 32.0f, &glyphs, L"Body");
    ASSERT_EQ(glyphs.size(), 97u);
    AtlasImage* entry = nullptr;
    unsigned char* image = nullptr;
    int w = 0, h = 0;
    bool newPage = true;
    atlas.loadMissingGlyph(L'\u00e9', &glyphs, entry, image, w, h, newPage);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(newPage);
    EXPECT_EQ(entry->name, L"Body\u00e9");
    ASSERT_GT(w * h, 0);
    EXPECT_TRUE(anyCoverage(image, static_cast<size_t>(w) * h));
    delete[] image;
    EXPECT_EQ(glyphs.count(L'\u00e9'), 1u);
    EXPECT_GT(glyphs.at(L'\u00e9').bitmapTop, glyphs.at(L'e').bitmapTop);  // the accent stands higher
}

TEST(FreetypeFontAtlas, UnusableFilesLeaveTheGlyphMapEmpty)
{
    TempHome home;
    std::string junkPath = home.path() + "/junk.ttf";
    std::ofstream(junkPath) << "this is not a font";
    FilePath junk(Utf8Conversion::toWide(junkPath));
    FilePath missing(Utf8Conversion::toWide(home.path() + "/none.ttf"));

    LogCapture log;
    GlyphMap glyphs;
    FreetypeFontAtlas a(junk, 32.0f, &glyphs, L"Junk");
    EXPECT_TRUE(glyphs.empty());
    EXPECT_EQ(a.data, nullptr);
    EXPECT_TRUE(log.contains(L"FreetypeFontAtlas: " + junk.getPath() + L" is of an unknown format."));

    FreetypeFontAtlas b(missing, 32.0f, &glyphs, L"None");
    EXPECT_TRUE(glyphs.empty());
    EXPECT_TRUE(log.contains(L"FreetypeFontAtlas: Error loading font face: " + missing.getPath() +
                             L"; error code = 1"));

    AtlasImage* entry = nullptr;
    unsigned char* image = nullptr;
    int w = 0, h = 0;
    bool newPage = false;
    b.loadMissingGlyph(L'A', &glyphs, entry, image, w, h, newPage);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(image, nullptr);
}

TEST(FindFontFile, TtfBeforeOtfSystemFoldersBeforeTheProgramsFolder)
{
    TempHome home;
    FilePath root(Utf8Conversion::toWide(home.path()));
    FilePath systemA = root.getChild(L"sysA"), systemB = root.getChild(L"sysB"), program = root.getChild(L"bin");
    for (const FilePath& f : {systemA, systemB, program, program.getChild(L"fonts")})
        ASSERT_TRUE(f.createDirectory());
    auto touch = [](const FilePath& f) { std::ofstream(f.getUtf8Path()) << "x"; };
    const std::vector<FilePath> system = {systemA, systemB};

    EXPECT_TRUE(findFontFile(L"Face", system, program).isEmpty());

    touch(program.getChild(L"fonts").getChild(L"Face.otf"));
    EXPECT_EQ(findFontFile(L"Face", system, program).getPath(), program.getPath() + L"/fonts/Face.otf");
    touch(systemB.getChild(L"Face.otf"));
    EXPECT_EQ(findFontFile(L"Face", system, program).getPath(), systemB.getPath() + L"/Face.otf");
    touch(program.getChild(L"fonts").getChild(L"Face.ttf"));
    EXPECT_EQ(findFontFile(L"Face", system, program).getPath(), program.getPath() + L"/fonts/Face.ttf");
    touch(systemB.getChild(L"Face.ttf"));
    EXPECT_EQ(findFontFile(L"Face", system, program).getPath(), systemB.getPath() + L"/Face.ttf");
    touch(systemA.getChild(L"Face.ttf"));
    EXPECT_EQ(findFontFile(L"Face", system, program).getPath(), systemA.getPath() + L"/Face.ttf");
}
