#include "src/games/scramble/KelvaraScramblePlayer.h"

#include <cmath>

#include "Zolkit/drawing/Drawer.h"

namespace KelvaraScramble
{

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

Player::Player(const TwoFloats& start, const std::wstring& sprite)
    : RopePlayer(start, sprite), blinkSpriteName(sprite + L"Blink")
{
    stun.start(stunFrames);
}

void Player::update(const TwoFloats&, const std::vector<TwoFloats>& anchors,
                    const std::vector<std::shared_ptr<Player>>& players, bool frozen)
{
    updateForce();
    ropeShown = false;
    acceleration = TwoFloats(0.0f, 0.0f);

    // A stunned piece stands still with its rings as they are.
    if (stun.counter > 0)
    {
        stun.update();
        return;
    }

    int anchor = nearestAnchor(anchors, position);
    if (anchor >= 0 && !frozen)
        ropeShown = true;

    // A piece that attracts draws the others to it and one that repels pushes
    // them off; its own trigger also pulls it towards the others or away.
    for (const auto& other : players)
    {
        if (other.get() != this)
            addPullBetween(acceleration, *other);
    }

    if (std::fabs(force) > ringForce)
    {
        if (anchor >= 0 && !frozen)
            addPull(anchors[static_cast<size_t>(anchor)], force);
        countDownRing();
    }

    move(stickStep);

    if (ropeShown)
        layRope(anchors[static_cast<size_t>(anchor)]);
    ageRings();
}

void Player::draw(Drawer& drawer) const
{
    drawSprite(drawer, stun.on ? blinkSpriteName : spriteName);
    const float offsets[3] = {-28.0f, -8.0f, 12.0f};
    for (int i = 0; i < 3 && i < stars; ++i)
        drawer.drawImage(L"StarTiny", TwoFloats(position.x + offsets[i], position.y + 36.0f), TwoFloats(1.0f, 1.0f),
                         white, 1.0f);
}

} // namespace KelvaraScramble
