#include "src/images/SunRingsAtlas.h"

#include "src/images/EmbeddedPngs.h"

namespace {

// Rectangles are given in pixels from the top-left corner and kept as
// fractions of the atlas image.
AtlasImage sprite(const wchar_t* name, int x, int y, int width, int height)
{
    const float w = static_cast<float>(SunRingsAtlas::pixelWidth);
    const float h = static_cast<float>(SunRingsAtlas::pixelHeight);
    return AtlasImage(name, L"SunRingsAtlas", static_cast<float>(x) / w, static_cast<float>(y) / h,
                      static_cast<float>(width) / w, static_cast<float>(height) / h);
}

} // namespace

const AtlasImage sunRingsAtlasImages[3] = {
    sprite(L"SunRing2", 0, 0, 604, 604),
    sprite(L"SunRing1", 0, 605, 472, 472),
    sprite(L"SunRing0", 605, 0, 336, 336),
};

SunRingsAtlas::SunRingsAtlas() : TextureAtlas(kelvaraPngSunRingsAtlas, kelvaraPngSunRingsAtlasSize, sunRingsAtlasImageCount, sunRingsAtlasImages) {}
