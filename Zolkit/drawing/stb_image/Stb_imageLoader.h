#pragma once
// Decodes an encoded image (PNG and whatever else stb_image reads) into
// premultiplied 8-bit RGBA owned by the caller (delete[]).

#include <cstddef>
#include <string>

#include "Zolkit/drawing/ImageData.h"

class Stb_imageLoader
{
public:
    static ImageData loadFromMemory(const unsigned char* bytes, int length);
    static ImageData loadFromFile(const std::wstring& path);

    // Multiplies R, G and B of each of pixelCount RGBA pixels by its alpha:
    // C becomes floor(C * A / 255).
    static void premultiply(unsigned char* pixels, std::size_t pixelCount);
};
