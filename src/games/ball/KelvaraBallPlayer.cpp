/*
 * Steps a Ball-game piece: it moves by stick inside the arena, loses energy while its pull is
 * stronger than the ring threshold, regains it at rest, and is drawn with its team icon and an
 * energy bar.
 */
#include "src/games/ball/KelvaraBallPlayer.h"

#include <cmath>

#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/ArenaClamp.h"

namespace KelvaraBall
{

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};

}

Player::Player(const TwoFloats& start, const std::wstring& sprite, const std::wstring& teamIcon)
    : PlayerBase(start, sprite), teamIconName(teamIcon)
{
}

void Player::setPosition(const TwoFloats& point)
{
    position = point;
    // Energy goes back to full here, so every kickoff through setPosition hands each piece a fresh
    // charge.
    energy = 1.0f;
}

void Player::update(const TwoFloats& size)
{
    updateForce();

    if (moveByStick(6.0f))
    {
        float w = size.x;
        float halfH = size.y * 0.5f;
        // Only inside the goal band can a piece go into the side bars' pockets.
        bool outsideBand = position.y < halfH - 96.0f || position.y > halfH + 96.0f;
        if (outsideBand)
            position.x = clampUpperFirst(position.x, 112.0f, w - 112.0f);
        else
            position.x = clampUpperFirst(position.x, 52.0f, w - 52.0f);
        // An x below 80 can only be reached inside the band, because outside it the lower x bound
        // is 112; a piece in a pocket is then kept within 64 of the middle height.
        bool inPocket = position.x < 80.0f || position.x > w - 80.0f;
        if (inPocket)
            position.y = clampUpperFirst(position.y, halfH - 64.0f, halfH + 64.0f);
        else
            position.y = clampUpperFirst(position.y, 72.0f, size.y - 72.0f);
    }

    // While the piece pulls hard, the ring countdown runs only as long as energy remains. At 0.01
    // per update a full bar lasts 100 updates, and resting at 0.005 refills it in 200.
    if (std::fabs(force) > ringForce)
    {
        if (energy > 0.0f)
        {
            energy -= energyDrain;
            if (energy < 0.0f)
                energy = 0.0f;
            countDownRing();
        }
    }
    else if (energy < 1.0f)
    {
        energy += energyRefill;
        if (energy > 1.0f)
            energy = 1.0f;
    }

    ageRings();
}

void Player::draw(Drawer& drawer) const
{
    drawSprite(drawer, spriteName);
    float iconY = spriteName == L"Player1" ? 12.0f : (spriteName == L"Player3" ? 14.0f : 16.0f);
    drawer.drawImage(teamIconName, TwoFloats(position.x - 16.0f, position.y - iconY), TwoFloats(1.0f, 1.0f), white,
                     1.0f);
    // The bar shrinks with the energy: half energy draws a bar 32 wide below the piece.
    if (energy > 0.0f)
        drawer.fillRect(TwoFloats(position.x - 32.0f, position.y + 40.0f), TwoFloats(64.0f * energy, 12.0f), black,
                        1.0f);
}

} // namespace KelvaraBall
