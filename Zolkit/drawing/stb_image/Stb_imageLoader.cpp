/*
 * Decodes images with stb_image, always asking for four channels. It copies the pixels into a
 * new[] buffer, premultiplies them and frees stb_image's memory. Both loaders log and return an
 * empty ImageData when decoding or copying fails.
 */
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"

#include <cstring>
#include <limits>
#include <new>

#include <stb_image.h>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"

namespace
{
// Copies stb_image's pixels into our own new[] buffer, premultiplied, and
// frees stb_image's. Returns an empty result when the size cannot be held.
ImageData takeOver(unsigned char* decoded, int width, int height)
{
    ImageData result;
    std::size_t bytes = (std::size_t)width * (std::size_t)height * 4;
    // The product can wrap on a narrow size_t, and dividing back and comparing with height catches
    // that. For example, 65536 x 65536 x 4 wraps to 0 with a 32-bit size_t, and 0 / 4 / 65536 is
    // not 65536.
    if (width <= 0 || height <= 0 || bytes / 4 / (std::size_t)width != (std::size_t)height)
    {
        stbi_image_free(decoded);
        return result;
    }
    // nothrow new turns an allocation failure into an empty result instead of an exception.
    unsigned char* pixels = new (std::nothrow) unsigned char[bytes];
    if (!pixels)
    {
        stbi_image_free(decoded);
        return result;
    }
    std::memcpy(pixels, decoded, bytes);
    Stb_imageLoader::premultiply(pixels, bytes / 4);
    stbi_image_free(decoded);
    result.pixels = pixels;
    result.width = width;
    result.height = height;
    return result;
}
}

void Stb_imageLoader::premultiply(unsigned char* pixels, std::size_t pixelCount)
{
    // The integer form of (C / 255) * (A / 255) * 255 truncated; the tests
    // check the two agree for every pair of bytes.
    for (std::size_t i = 0; i < pixelCount; ++i)
    {
        unsigned char* p = pixels + i * 4;
        unsigned int a = p[3];
        // For example, C 200 and A 128 give 25600 / 255 = 100. The product is at most 65025, so it
        // fits in unsigned.
        p[0] = (unsigned char)((p[0] * a) / 255u);
        p[1] = (unsigned char)((p[1] * a) / 255u);
        p[2] = (unsigned char)((p[2] * a) / 255u);
    }
}

ImageData Stb_imageLoader::loadFromMemory(const unsigned char* bytes, int length)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded = nullptr;
    // Null or non-positive input is not passed to stb_image; decoded stays null and the failure is
    // logged.
    if (bytes && length > 0)
        decoded = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    ImageData result;
    if (decoded)
        result = takeOver(decoded, width, height);
    if (!result.pixels)
        ZLOG(L"Stb_imageLoader: Could not load image.");
    return result;
}

ImageData Stb_imageLoader::loadFromFile(const std::wstring& path)
{
    std::string utf8;
    UTF8File::wstringToChar(path, utf8, true);
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded = stbi_load(utf8.c_str(), &width, &height, &channels, 4);
    ImageData result;
    if (decoded)
        result = takeOver(decoded, width, height);
    if (!result.pixels)
        ZLOG(L"Stb_imageLoader: Could not load image from path: " << path);
    return result;
}
