// Font atlases made by FreeType from real files: the game's typeface that the
// build installs, and DejaVu from the system for a glyph outside the set.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "KelvaraFontPaths.h"
#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FontAtlasCharacters.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/TextLayout.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "Zolkit/drawing/FreetypeSingleton.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace
{
FilePath gameFont()
{
    // The build passes the font path as narrow UTF-8 text, which is converted to a wide path here.
    return FilePath(Utf8Conversion::toWide(KELVARA_BUILD_FONT_FILE));
}

const FilePath dejaVu(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

bool anyCoverage(const unsigned char* rgba, size_t pixelCount)
{
    // Only the alpha byte, the fourth of each RGBA pixel, is looked at.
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
    // No source name is given, so the atlas name comes from the file name without its extension.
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
    // 2048 * 315 * 4 = 2580480 bytes.
    EXPECT_EQ(atlas.dataSize, 2048 * 3 * 105 * 4);

    // The cell of "A" holds its shape.
    const int side = atlas.getAtlasSize();
    // Images are in the order of the character set, so the index of A in the set finds its entry.
    // Pixels with alpha above 128 in its cell are counted.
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
    // The text has 19 characters, one placement each, and their advances at size 128 add up to
    // 664.
    layout.layout(L"disappointing draw!", glyphs128, 1280.0f, 1.0f, 0, L"WinnerFont", nullptr);
    ASSERT_EQ(layout.glyphs.size(), 19u);
    float width = 0.0f;
    for (const GlyphPlacement& p : layout.glyphs)
        width += p.advance;
    EXPECT_FLOAT_EQ(width, 664.0f);
    // Glyphs on one line share a baseline, so the y of ! and d differ by the difference of their
    // bitmap tops.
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
    // é is outside the set, so it is rendered only when asked for and then fits on the current
    // page.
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
    // The message for the junk file names the path and says its format is unknown.
    EXPECT_TRUE(log.contains(L"FreetypeFontAtlas: " + junk.getPath() + L" is of an unknown format."));

    // The same map is reused and stays empty. The missing file's message carries FreeType's error
    // code.
    FreetypeFontAtlas b(missing, 32.0f, &glyphs, L"None");
    EXPECT_TRUE(glyphs.empty());
    EXPECT_TRUE(log.contains(L"FreetypeFontAtlas: Error loading font face: " + missing.getPath() +
                             L"; error code = 1"));

    AtlasImage* entry = nullptr;
    unsigned char* image = nullptr;
    int w = 0, h = 0;
    bool newPage = false;
    // An atlas whose font failed to load gives nothing for any character.
    b.loadMissingGlyph(L'A', &glyphs, entry, image, w, h, newPage);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(image, nullptr);
}

namespace
{
unsigned readU16(const std::string& b, size_t at)
{
    // TrueType stores its integers big-endian, so the first byte is the high one.
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

unsigned long readU32(const std::string& b, size_t at)
{
    return (static_cast<unsigned long>(readU16(b, at)) << 16) | readU16(b, at + 2);
}

// Where a table of a TrueType file starts; 0 when the file has none.
size_t tableOffset(const std::string& font, const char* tag)
{
    // The table count is at byte 4. Table records start at byte 12 and are 16 bytes each, with the
    // tag first and the table's offset at byte 8; for example the third record starts at 44, and
    // its offset is read at 52.
    const unsigned tables = readU16(font, 4);
    for (unsigned i = 0; i < tables; ++i)
    {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (font.compare(record, 4, tag) == 0)
            return readU32(font, record + 8);
    }
    return 0;
}

unsigned glyphIndex(wchar_t c)
{
    FT_Face face = nullptr;
    // The test opens its own face on the same file to find W's glyph index. A failure gives 0,
    // which is also FreeType's index for a missing glyph, so the check below catches both.
    if (FT_New_Face(FreetypeSingleton::getLibrary(), KELVARA_BUILD_FONT_FILE, 0, &face) != 0)
        return 0;
    unsigned index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    FT_Done_Face(face);
    return index;
}

FilePath writeFont(const TempHome& home, const std::string& name, const std::string& bytes)
{
    // Each call overwrites the named file, so the random copies below all reuse random.ttf.
    FileBytes::write(home.path() + "/" + name, bytes);
    return FilePath(Utf8Conversion::toWide(home.path() + "/" + name));
}
}

// A damaged typeface must not make the start huge: the game's typeface with
// the advance of W raised to 65535 font units (some 6,000 pixels at 96) packs
// into the atlas of the intact file, with W refused and every other glyph as
// before; randomly damaged copies never go beyond what twice the size allows.
TEST(FreetypeFontAtlas, DamagedTypefaceStaysWithinItsLimits)
{
    TempHome home;
    const std::string font = FileBytes::read(KELVARA_BUILD_FONT_FILE);
    ASSERT_GT(font.size(), 1000u);
    // The rule costs the intact typeface nothing at any of the game's sizes.
    for (float size : {64.0f, 96.0f, 128.0f, 192.0f})
    {
        LogCapture log;
        GlyphMap g;
        FreetypeFontAtlas a(gameFont(), size, &g, L"TitleFont");
        EXPECT_EQ(g.size(), 97u);
        for (const std::wstring& m : log.messages())
            EXPECT_EQ(m.find(L"refused"), std::wstring::npos) << size;
    }
    GlyphMap intact;
    FreetypeFontAtlas intactAtlas(gameFont(), 96.0f, &intact, L"TitleFont");
    ASSERT_EQ(intact.size(), 97u);

    const size_t hhea = tableOffset(font, "hhea"), hmtx = tableOffset(font, "hmtx");
    ASSERT_NE(hhea, 0u);
    ASSERT_NE(hmtx, 0u);
    const unsigned w = glyphIndex(L'W');
    ASSERT_GT(w, 0u);
    // The hhea field at byte 34 counts the glyphs with their own hmtx entry. Glyphs past that
    // count share the last advance, so changing one would not reach W alone.
    ASSERT_LT(w, readU16(font, hhea + 34)); // W has an advance entry of its own
    std::string damaged = font;
    // Each hmtx entry is 4 bytes and begins with the 16-bit advance, so both bytes set to FF give
    // 65535.
    damaged[hmtx + 4 * w] = '\xFF';
    damaged[hmtx + 4 * w + 1] = '\xFF';

    LogCapture log;
    GlyphMap glyphs;
    FreetypeFontAtlas atlas(writeFont(home, "wide-w.ttf", damaged), 96.0f, &glyphs, L"TitleFont");
    ASSERT_EQ(glyphs.size(), 97u);
    // The refused W does not widen the cells, so the side matches the intact font's.
    EXPECT_EQ(atlas.getAtlasSize(), intactAtlas.getAtlasSize());
    EXPECT_EQ(glyphs.at(L'W').advance, 0.0f);
    EXPECT_EQ(glyphs.at(L'W').width, 0.0f);
    for (const auto& entry : intact)
    {
        if (entry.first != L'W')
        {
            EXPECT_EQ(glyphs.at(entry.first).advance, entry.second.advance) << static_cast<int>(entry.first);
        }
    }
    bool refused = false;
    for (const std::wstring& m : log.messages())
        refused = refused || (m.rfind(L"FreetypeFontAtlas: Glyph of W in TitleFont is ", 0) == 0 &&
                              m.find(L"far beyond the size 96 asked for; refused.") != std::wstring::npos);
    EXPECT_TRUE(refused);

    // Forty bytes changed anywhere, twelve times over.
    const long limit = FreetypeFontAtlas::maxGlyphPixels(96.0f);
    unsigned long state = 12345;
    for (int copy = 0; copy < 12; ++copy)
    {
        SCOPED_TRACE(copy);
        std::string random = font;
        for (int i = 0; i < 40; ++i)
        {
            // A fixed-seed linear congruential step gives the same copies on every run. The high
            // bits pick the byte to change and the bits from 24 up give its new value.
            state = state * 6364136223846793005UL + 1442695040888963407UL;
            random[(state >> 33) % random.size()] = static_cast<char>(state >> 24);
        }
        GlyphMap g;
        FreetypeFontAtlas a(writeFont(home, "random.ttf", random), 96.0f, &g, L"TitleFont");
        // Whatever loads, the side is no larger than one for cells of 195: 1950, rounded up to
        // 2048.
        EXPECT_LE(static_cast<size_t>(a.getAtlasSize()), FreetypeFontAtlas::atlasSizeForCell(limit + 1));
        for (const auto& entry : g)
        {
            EXPECT_LE(entry.second.advance, static_cast<float>(limit));
            EXPECT_LE(entry.second.width, static_cast<float>(limit));
        }
    }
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

    // No candidate anywhere gives an empty path.
    EXPECT_TRUE(findFontFile(L"Face", system, program).isEmpty());

    // Each file added outranks everything found so far. The order is a .ttf anywhere before any
    // .otf; within one extension, the system folders in list order come before the program's fonts
    // folder.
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

TEST(FindFontFile, OnlyARegularFileIsAFont)
{
    TempHome home;
    FilePath root(Utf8Conversion::toWide(home.path()));
    FilePath system = root.getChild(L"sys"), program = root.getChild(L"bin");
    for (const FilePath& f : {system, program, program.getChild(L"fonts")})
        ASSERT_TRUE(f.createDirectory());
    // Under the names that come first: a FIFO (opening it would block), a
    // folder, and a link to a FIFO; the real file comes last in the order.
    ASSERT_EQ(mkfifo(system.getChild(L"Face.ttf").getUtf8Path().c_str(), 0644), 0);
    ASSERT_TRUE(program.getChild(L"fonts").getChild(L"Face.ttf").createDirectory());
    ASSERT_EQ(symlink(system.getChild(L"Face.ttf").getUtf8Path().c_str(),
                      system.getChild(L"Face.otf").getUtf8Path().c_str()),
              0);
    std::ofstream(program.getChild(L"fonts").getChild(L"Face.otf").getUtf8Path()) << "x";
    // The FIFO, the folder and the link to the FIFO are all passed over, and only the plain file
    // in the program's fonts folder is taken.
    EXPECT_EQ(findFontFile(L"Face", {system}, program).getPath(), program.getPath() + L"/fonts/Face.otf");
    // The program's fonts folder is the last place searched.
    EXPECT_EQ(fontSearchFolders({system}, program).back().getPath(), program.getPath() + L"/fonts");
}
