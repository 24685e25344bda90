#pragma once
// The MainAtlas texture atlas: a compiled-in 2048 x 1024 PNG and its sprite table.

#include "Zolkit/drawing/AtlasImage.h"
#include "Zolkit/drawing/TextureAtlas.h"

// Pixel size of the atlas image and its sprites, in table order (the order
// in which the renderer registers them).
constexpr int mainAtlasImageCount = 32;
extern const AtlasImage mainAtlasImages[32];

class MainAtlas : public TextureAtlas
{
public:
    static constexpr int pixelWidth = 2048;
    static constexpr int pixelHeight = 1024;
    MainAtlas();
};
