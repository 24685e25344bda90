/*
 * Checks Stb_imageLoader, which turns PNG bytes or a file into an ImageData of RGBA pixels whose
 * colours are premultiplied by alpha. Test images are encoded in memory with stb_image_write,
 * which passes its output through appendBytes into a vector. The formula helper reproduces the
 * premultiplication, so every colour and alpha pair can be compared. The caller owns img.pixels
 * and frees it with delete[], and a failure gives null pixels, zero size and one logged message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"
#include "support/LogCapture.h"

namespace
{
// Callback for stbi_write_png_to_func. The context is the output vector, and each chunk the writer
// hands over is appended in order.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<unsigned char> encodePng(int width, int height, int components, const std::vector<unsigned char>& pixels)
{
    std::vector<unsigned char> png;
    // The row stride is width * components bytes, so rows are packed with no padding.
    stbi_write_png_to_func(appendBytes, &png, width, height, components, pixels.data(), width * components);
    return png;
}

// The decoder's own formula: C / 255 and A / 255 as floats, their product times
// 255 in double, truncated.
unsigned char formula(int c, int a)
{
    // Worked example for (200, 100): 0.78431 * 0.39216 is about 0.30757, times 255 is about 78.43,
    // which truncates to 78.
    float cf = (float)c / 255.0f;
    float af = (float)a / 255.0f;
    // The result is truncated, not rounded: (128, 128) gives about 64.25, which becomes 64.
    return (unsigned char)((double)(cf * af) * 255.0);
}
}

TEST(Stb_imageLoader, PremultiplicationMatchesTheFormulaForEveryPair)
{
    // One pixel per pair: pixel c * 256 + a holds grey c at alpha a, 65536 pixels in all.
    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a)
        {
            unsigned char* p = &pixels[(size_t)(c * 256 + a) * 4];
            p[0] = p[1] = p[2] = (unsigned char)c;
            p[3] = (unsigned char)a;
        }
    Stb_imageLoader::premultiply(pixels.data(), 256 * 256);
    int mismatches = 0;
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a)
        {
            const unsigned char* p = &pixels[(size_t)(c * 256 + a) * 4];
            // A pixel matches when all three colour channels equal formula(c, a) and its alpha
            // comes through unchanged.
            if (p[0] != formula(c, a) || p[1] != p[0] || p[2] != p[0] || p[3] != a)
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(formula(255, 128), 128);
    EXPECT_EQ(formula(200, 100), 78);
    EXPECT_EQ(formula(128, 128), 64);
}

TEST(Stb_imageLoader, DecodesRgbaAndRgbPngsIntoPremultipliedRgba)
{
    // 2 x 2 RGBA: opaque, transparent, half, and C 200 at A 100.
    std::vector<unsigned char> rgba = {10, 20, 30, 255, 50, 60, 70, 0, 255, 255, 255, 128, 200, 200, 200, 100};
    std::vector<unsigned char> png = encodePng(2, 2, 4, rgba);
    ImageData img = Stb_imageLoader::loadFromMemory(png.data(), (int)png.size());
    ASSERT_NE(img.pixels, nullptr);
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 2);
    std::vector<unsigned char> got(img.pixels, img.pixels + 16);
    // The opaque pixel is unchanged, alpha 0 zeroes the colour, 255 at alpha 128 gives 128, and
    // 200 at alpha 100 gives 78, as in formula.
    std::vector<unsigned char> expected = {10, 20, 30, 255, 0, 0, 0, 0, 128, 128, 128, 128, 78, 78, 78, 100};
    EXPECT_EQ(got, expected);
    delete[] img.pixels;

    // 3 x 1 RGB without alpha: alpha 255 everywhere, colours unchanged.
    std::vector<unsigned char> rgb = {1, 2, 3, 100, 150, 200, 255, 0, 7};
    png = encodePng(3, 1, 3, rgb);
    img = Stb_imageLoader::loadFromMemory(png.data(), (int)png.size());
    ASSERT_NE(img.pixels, nullptr);
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 1);
    got.assign(img.pixels, img.pixels + 12);
    expected = {1, 2, 3, 255, 100, 150, 200, 255, 255, 0, 7, 255};
    EXPECT_EQ(got, expected);
    delete[] img.pixels;

    // 1 x 1 grey-with-alpha.
    png = encodePng(1, 1, 2, {200, 100});
    img = Stb_imageLoader::loadFromMemory(png.data(), (int)png.size());
    ASSERT_NE(img.pixels, nullptr);
    got.assign(img.pixels, img.pixels + 4);
    // Grey with alpha is expanded to RGBA with the grey copied into each colour channel, then
    // premultiplied: 200 at alpha 100 gives 78.
    expected = {78, 78, 78, 100};
    EXPECT_EQ(got, expected);
    delete[] img.pixels;
}

TEST(Stb_imageLoader, CorruptOrMissingInputGivesAnEmptyImageAndOneMessage)
{
    std::vector<unsigned char> png = encodePng(4, 4, 4, std::vector<unsigned char>(64, 200));
    // Inputs are the first half of a valid PNG and 100 copies of a single byte.
    std::vector<unsigned char> truncated(png.begin(), png.begin() + (long)png.size() / 2);
    std::vector<unsigned char> garbage(100, 0x5a);
    for (const std::vector<unsigned char>* bytes : {&truncated, &garbage})
    {
        // A fresh capture per input, so each failure must log exactly one message.
        LogCapture log;
        ImageData img = Stb_imageLoader::loadFromMemory(bytes->data(), (int)bytes->size());
        EXPECT_EQ(img.pixels, nullptr);
        EXPECT_EQ(img.width, 0);
        EXPECT_EQ(img.height, 0);
        EXPECT_EQ(log.messages(), std::vector<std::wstring>{L"Stb_imageLoader: Could not load image."});
    }

    LogCapture log;
    // The message repeats the wide path exactly as given, non-ASCII letters included.
    ImageData img = Stb_imageLoader::loadFromFile(L"/nonexistent/dir/\u00e9t\u00e9.png");
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(img.height, 0);
    EXPECT_EQ(log.messages(),
              std::vector<std::wstring>{L"Stb_imageLoader: Could not load image from path: /nonexistent/dir/\u00e9t\u00e9.png"});
}

TEST(Stb_imageLoader, LoadsAFileByItsWidePath)
{
    std::vector<unsigned char> png = encodePng(1, 2, 4, {255, 0, 0, 255, 0, 255, 0, 0});
    // The file is written under the UTF-8 bytes of the name. The wide path is then built by
    // widening each byte of TempDir, which assumes TempDir is ASCII, so loadFromFile must turn the
    // wide path back into that same file.
    std::string path = testing::TempDir() + "stb_loader_\xc3\xa9.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    std::wstring wide = L"";
    for (char ch : testing::TempDir())
        wide += (wchar_t)(unsigned char)ch;
    wide += L"stb_loader_\u00e9.png";
    ImageData img = Stb_imageLoader::loadFromFile(wide);
    // The file is removed before any assertion can end the test.
    std::remove(path.c_str());
    ASSERT_NE(img.pixels, nullptr);
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 2);
    std::vector<unsigned char> got(img.pixels, img.pixels + 8);
    // The second pixel has alpha 0, so premultiplication makes all four of its bytes zero.
    std::vector<unsigned char> expected = {255, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(got, expected);
    delete[] img.pixels;
}
