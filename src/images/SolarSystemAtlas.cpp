/*
 * Builds the eleven-sprite table for the 512 x 1024 SolarSystemAtlas. Seven 220-pixel planet cells
 * sit in a two-column grid with 1-pixel gaps, and the sun, trophy, sun back and key fill the space
 * around them.
 */
#include "src/images/SolarSystemAtlas.h"

#include "src/images/EmbeddedPngs.h"

namespace {

// Rectangles are given in pixels from the top-left corner and kept as
// fractions of the atlas image.
AtlasImage sprite(const wchar_t* name, int x, int y, int width, int height)
{
    // Example: Key at (442, 221, 32, 32) becomes x 442/512 ≈ 0.863, y 221/1024 ≈ 0.216 and width
    // 32/512 = 0.0625.
    const float w = static_cast<float>(SolarSystemAtlas::pixelWidth);
    const float h = static_cast<float>(SolarSystemAtlas::pixelHeight);
    return AtlasImage(name, L"SolarSystemAtlas", static_cast<float>(x) / w, static_cast<float>(y) / h,
                      static_cast<float>(width) / w, static_cast<float>(height) / h);
}

} // namespace

// The array size must match solarSystemAtlasImageCount.
const AtlasImage solarSystemAtlasImages[11] = {
    sprite(L"Planet05", 0, 0, 220, 220),
    sprite(L"Planet00", 221, 0, 220, 220),
    sprite(L"Planet01", 0, 221, 220, 220),
    sprite(L"Planet02", 221, 221, 220, 220),
    sprite(L"Planet03", 0, 442, 220, 220),
    sprite(L"Planet04", 221, 442, 220, 220),
    sprite(L"Planet06", 0, 663, 220, 220),
    sprite(L"SunMain", 221, 663, 155, 155),
    sprite(L"Trophy", 377, 663, 78, 82),
    sprite(L"SunBack", 442, 0, 65, 65),
    sprite(L"Key", 442, 221, 32, 32),
};

SolarSystemAtlas::SolarSystemAtlas() : TextureAtlas(kelvaraPngSolarSystemAtlas, kelvaraPngSolarSystemAtlasSize, solarSystemAtlasImageCount, solarSystemAtlasImages) {}
