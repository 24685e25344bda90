#pragma once
// A packed image and the description of the sub-images in it. Releases nothing
// its fields point to: whoever made them (static tables, a font atlas) owns
// them.

#include "Zolkit/drawing/AtlasImage.h"

class TextureAtlas
{
public:
    virtual ~TextureAtlas() = default;

    // Encoded PNG bytes for the game's atlases; raw premultiplied RGBA for font
    // atlases.
    const unsigned char* data = nullptr;
    int dataSize = 0;
    int numImages = 0;
    const AtlasImage* images = nullptr;

    TextureAtlas() = default;
    TextureAtlas(const unsigned char* data_, int dataSize_, int numImages_, const AtlasImage* images_)
        : data(data_), dataSize(dataSize_), numImages(numImages_), images(images_)
    {
    }
};
