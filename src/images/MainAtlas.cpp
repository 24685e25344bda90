/*
 * Builds the MainAtlas sprite table, where each entry names a sprite and gives its rectangle in
 * the 2048 x 1024 image. The MainAtlas constructor then hands the compiled-in PNG, the count and
 * the table to TextureAtlas.
 */
#include "src/images/MainAtlas.h"

#include "src/images/EmbeddedPngs.h"

namespace {

// Rectangles are given in pixels from the top-left corner and kept as
// fractions of the atlas image.
AtlasImage sprite(const wchar_t* name, int x, int y, int width, int height)
{
    // Example: Totem at (1633, 0, 80, 80) becomes x 1633/2048 ≈ 0.797, width 80/2048 ≈ 0.039 and
    // height 80/1024 ≈ 0.078.
    const float w = static_cast<float>(MainAtlas::pixelWidth);
    const float h = static_cast<float>(MainAtlas::pixelHeight);
    return AtlasImage(name, L"MainAtlas", static_cast<float>(x) / w, static_cast<float>(y) / h,
                      static_cast<float>(width) / w, static_cast<float>(height) / h);
}

} // namespace

// The array size must match mainAtlasImageCount. Sprites are listed by decreasing width and packed
// in rows with 1-pixel gaps: Ring spans x 0 to 559, so CollectBin starts at 561. The second row
// starts at y 593, one below the tallest first-row sprite (StartFinishLine, 592 high).
const AtlasImage mainAtlasImages[32] = {
    sprite(L"Ring", 0, 0, 560, 560),
    sprite(L"CollectBin", 561, 0, 224, 128),
    sprite(L"LeftTeamBig", 786, 0, 192, 192),
    sprite(L"RightTeamBig", 979, 0, 192, 192),
    sprite(L"AnchorLine", 1172, 0, 98, 1),
    sprite(L"ArenaCorner", 1271, 0, 97, 57),
    sprite(L"Anchor", 1369, 0, 96, 96),
    sprite(L"ArenaGoal", 1466, 0, 85, 192),
    sprite(L"Star", 1552, 0, 80, 80),
    sprite(L"Totem", 1633, 0, 80, 80),
    sprite(L"StartFinishLine", 1714, 0, 72, 592),
    sprite(L"Player2", 1787, 0, 64, 64),
    sprite(L"Player2Blink", 1852, 0, 64, 64),
    sprite(L"Player3", 1917, 0, 64, 64),
    sprite(L"Player1Blink", 1982, 0, 64, 64),
    sprite(L"Player1", 0, 593, 64, 64),
    sprite(L"Player3Blink", 65, 593, 64, 64),
    sprite(L"Player4", 130, 593, 64, 64),
    sprite(L"Player4Blink", 195, 593, 64, 64),
    sprite(L"StarSmallBlink", 260, 593, 48, 48),
    sprite(L"Player1Invert", 309, 593, 48, 48),
    sprite(L"Player2Invert", 358, 593, 48, 48),
    sprite(L"StarSmall", 407, 593, 48, 48),
    sprite(L"Player3Invert", 456, 593, 48, 48),
    sprite(L"Player4Invert", 505, 593, 48, 48),
    sprite(L"TrailLine", 554, 593, 34, 2),
    sprite(L"Ball", 589, 593, 32, 32),
    sprite(L"LeftTeamIcon", 622, 593, 32, 32),
    sprite(L"RightTeamIcon", 655, 593, 32, 32),
    sprite(L"BallSmall", 688, 593, 24, 24),
    sprite(L"StarTiny", 713, 593, 16, 16),
    sprite(L"Life", 730, 593, 16, 16),
};

// The count and the table come from the header's declarations, so a sprite added to the table
// needs mainAtlasImageCount raised as well.
MainAtlas::MainAtlas() : TextureAtlas(kelvaraPngMainAtlas, kelvaraPngMainAtlasSize, mainAtlasImageCount, mainAtlasImages) {}
