/*
 * The Fight piece's steps. Each update moves it by the stick and holds it in the field, sends and
 * ages its rings, and counts down its protection. A hit sends it back to its start place.
 */
#include "src/games/fight/KelvaraFightPlayer.h"

#include <cmath>

#include "src/games/common/ArenaClamp.h"

namespace KelvaraFight
{

Player::Player(const TwoFloats& start, const std::wstring& sprite)
    : PlayerBase(start, sprite), blinkSpriteName(sprite + L"Blink")
{
    protect.start();
}

void Player::update(const TwoFloats& size)
{
    updateForce();
    // The field clamp runs only when moveByStick reports that the piece moved.
    if (moveByStick(6.0f))
    {
        position.x = clampUpperFirst(position.x, 0.0f, size.x);
        position.y = clampUpperFirst(position.y, 0.0f, size.y);
    }
    if (std::fabs(force) > ringForce)
        countDownRing();
    ageRings();
    protect.update();
}

void Player::hit()
{
    --lives;
    position = startPosition;
    stickX = 0.0f;
    stickY = 0.0f;
    attract = 0.0f;
    repel = 0.0f;
    protect.start();
}

void Player::draw(Drawer& drawer) const
{
    drawSprite(drawer, protect.on ? blinkSpriteName : spriteName);
    if (!winner)
        drawLifeIcons(drawer, lives);
}

} // namespace KelvaraFight
