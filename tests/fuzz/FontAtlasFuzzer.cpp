// libFuzzer target over the font atlas builder (FreetypeFontAtlas with
// FreeType): the game's typeface with bytes changed and perhaps cut short
// (most inputs), or any bytes as the font file, at one of the game's four
// font sizes, then a few characters outside the set asked for on demand.
// Whatever the file, the atlas stays within what the size allows and every
// entry and image stays inside it. Built by CMake (KELVARA_FUZZ) and run by
// tools/fuzz.sh.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "KelvaraFontPaths.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/helper/Utf8Conversion.h"

namespace
{
std::string root;
std::string typeface;

void removeRoot()
{
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

bool inside(const AtlasImage& e)
{
    return e.x >= 0.0f && e.y >= 0.0f && e.width >= 0.0f && e.height >= 0.0f && e.x + e.width <= 1.0f + 1e-6f &&
           e.y <= 1.0f;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::ifstream f(KELVARA_BUILD_FONT_FILE, std::ios::binary);
    typeface.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (typeface.size() < 1000)
        std::abort(); // the build installs the typeface; without it there is nothing to damage
    char pattern[] = "/tmp/kelvara-font-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    root = pattern;
    std::atexit(removeRoot);
    setenv("HOME", pattern, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t mode = in.ConsumeIntegral<uint8_t>();
    // The smallest size most often: the limits scale with the size, and the
    // larger atlases take several times as long to build.
    const float sizes[] = {64.0f, 64.0f, 64.0f, 64.0f, 64.0f, 96.0f, 128.0f, 192.0f};
    const float pixelSize = sizes[mode & 7];
    wchar_t extra[3];
    for (wchar_t& c : extra)
        c = static_cast<wchar_t>(in.ConsumeIntegralInRange<uint32_t>(0x80, 0x2FFFF));

    std::string font;
    if (mode & 0x80)
    {
        font = in.ConsumeRemainingBytesAsString();
    }
    else
    {
        font = typeface;
        if (mode & 0x40)
            font.resize(in.ConsumeIntegralInRange<size_t>(0, font.size()));
        for (int i = 0; i < 64 && in.remaining_bytes() >= 5 && !font.empty(); ++i)
        {
            const size_t at = in.ConsumeIntegral<uint32_t>() % font.size();
            font[at] = static_cast<char>(in.ConsumeIntegral<uint8_t>());
        }
    }
    const std::string path = root + "/Font.ttf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << font;

    GlyphMap glyphs;
    FreetypeFontAtlas atlas(FilePath(Utf8Conversion::toWide(path)), pixelSize, &glyphs, L"TitleFont");
    if (glyphs.empty())
    {
        if (atlas.data != nullptr || atlas.numImages != 0)
            std::abort(); // a refused font has nothing to upload
        return 0;
    }
    const long limit = FreetypeFontAtlas::maxGlyphPixels(pixelSize);
    const int side = atlas.getAtlasSize();
    if (glyphs.size() != 97 || atlas.numImages != 97 || side <= 0 ||
        static_cast<size_t>(side) > FreetypeFontAtlas::atlasSizeForCell(static_cast<size_t>(limit) + 1) ||
        // A damaged face can have no line height: every cell, and so the
        // image, is then empty, which the renderer uploads as a blank atlas.
        atlas.getImageRows() < 0 || atlas.getImageRows() > side ||
        atlas.dataSize != side * atlas.getImageRows() * 4 || atlas.data == nullptr)
        std::abort();
    for (int i = 0; i < atlas.numImages; ++i)
        if (!inside(atlas.images[i]))
            std::abort();
    for (const auto& g : glyphs)
        if (g.second.width > limit || g.second.advance > limit || g.second.advance < -limit)
            std::abort();

    for (wchar_t c : extra)
    {
        AtlasImage* entry = nullptr;
        unsigned char* image = nullptr;
        int w = 0, h = 0;
        bool newPage = false;
        atlas.loadMissingGlyph(c, &glyphs, entry, image, w, h, newPage);
        if (entry == nullptr)
        {
            if (image != nullptr)
                std::abort();
            continue;
        }
        if (w < 0 || h < 0 || w > side || h > side || (newPage && (w != side || h != side)) || !inside(*entry))
            std::abort();
        // Every byte of the image is the caller's; touch them all.
        unsigned sum = 0;
        for (size_t b = 0; b < static_cast<size_t>(w) * h * 4; ++b)
            sum += image[b];
        delete[] image;
        if (sum == 0xFFFFFFFFu)
            std::abort();
    }
    return 0;
}
