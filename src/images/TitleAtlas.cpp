#include "src/images/TitleAtlas.h"

#include "src/images/EmbeddedPngs.h"

namespace {

// Rectangles are given in pixels from the top-left corner and kept as
// fractions of the atlas image.
AtlasImage sprite(const wchar_t* name, int x, int y, int width, int height)
{
    const float w = static_cast<float>(TitleAtlas::pixelWidth);
    const float h = static_cast<float>(TitleAtlas::pixelHeight);
    return AtlasImage(name, L"TitleAtlas", static_cast<float>(x) / w, static_cast<float>(y) / h,
                      static_cast<float>(width) / w, static_cast<float>(height) / h);
}

} // namespace

const AtlasImage titleAtlasImages[4] = {
    sprite(L"TitleSelector", 0, 0, 586, 57),
    sprite(L"KelvaraSeriesTitle", 587, 0, 408, 365),
    sprite(L"GameSelectorArrow", 0, 366, 70, 181),
    sprite(L"SelectorArrowSmall", 71, 366, 32, 82),
};

TitleAtlas::TitleAtlas() : TextureAtlas(kelvaraPngTitleAtlas, kelvaraPngTitleAtlasSize, titleAtlasImageCount, titleAtlasImages) {}
