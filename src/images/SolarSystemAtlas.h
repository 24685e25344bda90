#pragma once
// The SolarSystemAtlas texture atlas: a compiled-in 512 x 1024 PNG and its sprite table.

#include "Zolkit/drawing/AtlasImage.h"
#include "Zolkit/drawing/TextureAtlas.h"

// Pixel size of the atlas image and its sprites, in table order (the order
// in which the renderer registers them).
constexpr int solarSystemAtlasImageCount = 11;
extern const AtlasImage solarSystemAtlasImages[11];

class SolarSystemAtlas : public TextureAtlas
{
public:
    static constexpr int pixelWidth = 512;
    static constexpr int pixelHeight = 1024;
    SolarSystemAtlas();
};
