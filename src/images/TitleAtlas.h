#pragma once
// The TitleAtlas texture atlas: a compiled-in 1024 x 1024 PNG and its sprite table.

#include "Zolkit/drawing/AtlasImage.h"
#include "Zolkit/drawing/TextureAtlas.h"

// Pixel size of the atlas image and its sprites, in table order (the order
// in which the renderer registers them).
constexpr int titleAtlasImageCount = 4;
extern const AtlasImage titleAtlasImages[4];

class TitleAtlas : public TextureAtlas
{
public:
    static constexpr int pixelWidth = 1024;
    static constexpr int pixelHeight = 1024;
    TitleAtlas();
};
