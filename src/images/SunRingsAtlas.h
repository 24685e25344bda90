#pragma once
// The SunRingsAtlas texture atlas: a compiled-in 1024 x 2048 PNG and its sprite table.

#include "Zolkit/drawing/AtlasImage.h"
#include "Zolkit/drawing/TextureAtlas.h"

// Pixel size of the atlas image and its sprites, in table order (the order
// in which the renderer registers them).
constexpr int sunRingsAtlasImageCount = 3;
extern const AtlasImage sunRingsAtlasImages[3];

class SunRingsAtlas : public TextureAtlas
{
public:
    static constexpr int pixelWidth = 1024;
    static constexpr int pixelHeight = 2048;
    SunRingsAtlas();
};
