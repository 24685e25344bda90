/*
 * Names a totem's mark after its owner's sprite and draws three layers around its position: the
 * 80-pixel Totem sprite, the owner's 48-pixel mark, and a health bar.
 */
#include "src/games/swarm/KelvaraSwarmTotem.h"

#include "Zolkit/drawing/Drawer.h"

namespace KelvaraSwarm
{

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
}

Totem::Totem(const TwoFloats& at, const std::wstring& ownerSpriteName)
    : position(at), imageName(ownerSpriteName + L"Invert")
{
}

void Totem::draw(Drawer& drawer) const
{
    const TwoFloats one(1.0f, 1.0f);
    drawer.drawImage(L"Totem", TwoFloats(position.x - 40.0f, position.y - 40.0f), one, white, 1.0f);
    drawer.drawImage(imageName, TwoFloats(position.x - 24.0f, position.y - 24.0f), one, white, 1.0f);
    // The bar's width is health times 80, so half health gives 40 pixels.
    drawer.fillRect(TwoFloats(position.x - 40.0f, position.y + 48.0f), TwoFloats(health * 80.0f, 16.0f), black, 1.0f);
}

} // namespace KelvaraSwarm
