/*
 * Checks the image table's power-of-two helpers. One rounds a size up to a power of two. One pads
 * a pixel buffer out to that size by repeating its edge bytes. One scales atlas coordinates so
 * they cover only the part of a padded texture that holds the image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Zolkit/drawing/ImageTable.h"

TEST(ImageTable, PowerOfTwoSizes)
{
    // Each pair is {size, expected}. Zero rounds up to 1, exact powers stay as they are, and
    // anything above a power goes to the next one: 410 becomes 512 and 1025 becomes 2048.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {256, 256}, {410, 512}, {582, 1024}, {1025, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageTable::nextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(ImageTable, PaddingRepeatsEachRowsLastByteAndTheLastRow)
{
    // 3 x 3, each row's last pixel (10, 20, 30, 40); other bytes distinct.
    const int w = 3, h = 3;
    unsigned char* src = new unsigned char[w * h * 4];
    for (int i = 0; i < w * h * 4; ++i)
        src[i] = (unsigned char)(100 + i);
    for (int row = 0; row < h; ++row)
    {
        unsigned char* last = src + (row * w + 2) * 4;
        last[0] = 10; last[1] = 20; last[2] = 30; last[3] = 40;
    }
    // The source bytes are copied before the call, so the checks below never read src after it has
    // been passed in.
    std::vector<unsigned char> copy(src, src + w * h * 4);
    // The two 4s are the padded width and height: 3 x 3 becomes 4 x 4, or 16 bytes per row.
    unsigned char* padded = ImageTable::padToPowerOfTwo(src, w, h, 4, 4);
    ASSERT_NE(padded, nullptr);
    for (int row = 0; row < 4; ++row)
    {
        // Padded row 3 repeats the last source row, row 2.
        int srcRow = row < h ? row : h - 1;
        EXPECT_EQ(0, std::memcmp(padded + row * 16, copy.data() + srcRow * 12, 12)) << "row " << row;
        // Each padded row's new bytes, 12 to 15, hold the row's last byte (40) four times, not the
        // whole last pixel (10, 20, 30, 40).
        for (int b = 12; b < 16; ++b)
            EXPECT_EQ(padded[row * 16 + b], 40) << "row " << row << " byte " << b;
    }
    delete[] padded;
}

TEST(ImageTable, AtlasEntryFractionsFollowThePadding)
{
    AtlasImage entry(L"sprite", L"atlas", 0.5f, 0.25f, 0.25f, 0.5f);
    // A 2048 x 1024 atlas needs no padding.
    ImageInfo info = ImageTable::atlasRecord(entry, 1.0f, 1.0f, 2048, 1024);
    EXPECT_EQ(info.u, 0.5f);
    EXPECT_EQ(info.v, 0.25f);
    EXPECT_EQ(info.uSize, 0.25f);
    EXPECT_EQ(info.vSize, 0.5f);
    // Pixel sizes are the fractions times the atlas size: 0.25 * 2048 = 512 and 0.5 * 1024 = 512.
    EXPECT_EQ(info.width, 512.0f);
    EXPECT_EQ(info.height, 512.0f);

    // 410 x 582 pads to 512 x 1024: the fractions shrink, the pixel size stays.
    EXPECT_EQ(ImageTable::nextPowerOfTwo(410), 512);
    EXPECT_EQ(ImageTable::nextPowerOfTwo(582), 1024);
    // Each scale is the share of the padded texture the image fills: 410/512 across and 582/1024
    // down.
    float uScale = 410.0f / 512.0f, vScale = 582.0f / 1024.0f;
    AtlasImage whole(L"whole", L"atlas", 0.0f, 0.0f, 1.0f, 1.0f);
    info = ImageTable::atlasRecord(whole, uScale, vScale, 512, 1024);
    EXPECT_FLOAT_EQ(info.uSize, 410.0f / 512.0f);
    EXPECT_FLOAT_EQ(info.vSize, 582.0f / 1024.0f);
    EXPECT_FLOAT_EQ(info.width, 410.0f);
    EXPECT_FLOAT_EQ(info.height, 582.0f);
    AtlasImage half(L"half", L"atlas", 0.5f, 0.5f, 0.5f, 0.5f);
    info = ImageTable::atlasRecord(half, uScale, vScale, 512, 1024);
    EXPECT_FLOAT_EQ(info.u, 0.5f * uScale);
    EXPECT_FLOAT_EQ(info.v, 0.5f * vScale);
    // Half of the image in pixels: 0.5 * 410 = 205 and 0.5 * 582 = 291.
    EXPECT_FLOAT_EQ(info.width, 205.0f);
    EXPECT_FLOAT_EQ(info.height, 291.0f);
}
