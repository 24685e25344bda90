/*
 * In each update the Race piece clears its rope and its gathered pull, then ties the rope to the
 * nearest anchor unless frozen. It pulls towards that anchor only while the force passes
 * ringForce. Then it moves, is held in the course's band, and lays the rope from its new position.
 */
#include "src/games/race/KelvaraRacePlayer.h"

#include <cmath>

#include "src/games/common/ArenaClamp.h"

namespace KelvaraRace
{

Player::Player(const TwoFloats& start, const std::wstring& sprite) : RopePlayer(start, sprite) {}

void Player::update(const TwoFloats&, const std::vector<TwoFloats>& anchors, bool frozen)
{
    updateForce();
    ropeShown = false;
    acceleration = TwoFloats(0.0f, 0.0f);

    int anchor = nearestAnchor(anchors, position);
    if (anchor >= 0 && !frozen)
        ropeShown = true;

    if (std::fabs(force) > ringForce)
    {
        if (anchor >= 0 && !frozen)
            addPull(anchors[static_cast<size_t>(anchor)], force);
        countDownRing();
    }

    move(stickStep);
    position.y = clampUpperFirst(position.y, -courseHalfHeight, courseHalfHeight);

    if (ropeShown)
        layRope(anchors[static_cast<size_t>(anchor)]);
    ageRings();
}

void Player::drawSprite(Drawer& drawer) const
{
    PlayerBase::drawSprite(drawer, spriteName);
}

} // namespace KelvaraRace
