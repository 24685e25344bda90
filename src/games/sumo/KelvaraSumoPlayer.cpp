#include "src/games/sumo/KelvaraSumoPlayer.h"

#include <cmath>

#include "src/games/common/Glide.h"

namespace KelvaraSumo
{

Player::Player(const TwoFloats& start, const std::wstring& sprite)
    : PlayerBase(start, sprite), blinkSpriteName(sprite + L"Blink")
{
    blink.start();
}

void Player::setPosition(const TwoFloats& point, bool reset)
{
    position = point;
    if (!reset)
        return;
    velocity = TwoFloats(0.0f, 0.0f);
    pushForce = TwoFloats(0.0f, 0.0f);
    force = 0.0f;
    stickX = 0.0f;
    stickY = 0.0f;
    attract = 0.0f;
    repel = 0.0f;
}

void Player::update(const TwoFloats&, const std::vector<std::shared_ptr<Player>>& players)
{
    pushForce = TwoFloats(0.0f, 0.0f);
    updateForce();
    const float f = force;

    // Rings are sent even while blinking.
    if (std::fabs(f) > ringForce)
        countDownRing();

    // A blinking piece pushes no one and is pushed by no one; a piece that
    // has won the match stands still.
    if (!blink.running() && roundWins < winsForMatch)
    {
        for (const auto& other : players)
        {
            if (!other || other.get() == this || out || other->out)
                continue;
            addPullBetween(pushForce, *other);
        }
    }

    Glide::takePull(velocity, pushForce, maxPull);
    // The stick is a step of its own each update; it does not accumulate.
    const TwoFloats step(velocity.x + stickStep * stickX, velocity.y + stickStep * stickY);
    position = position + step;

    ageRings();
    blink.update();
}

void Player::draw(Drawer& drawer) const
{
    drawSprite(drawer, blink.on ? blinkSpriteName : spriteName);
    drawLifeIcons(drawer, roundWins);
}

} // namespace KelvaraSumo
