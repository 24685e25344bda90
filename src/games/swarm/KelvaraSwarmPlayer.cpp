#include "src/games/swarm/KelvaraSwarmPlayer.h"

#include <cmath>

#include "src/games/common/ArenaClamp.h"

namespace KelvaraSwarm
{

void Player::update(const TwoFloats& size, const std::vector<std::shared_ptr<Totem>>& totems)
{
    updateForce();
    // Only a move by the stick pushes the piece off a totem or holds it on
    // the screen: a piece at rest stays where it was put.
    if (moveByStick(stickStep))
    {
        for (const auto& totem : totems)
        {
            if (!totem->standing())
                continue;
            TwoFloats d = totem->position - position;
            float distance = std::sqrt(d.x * d.x + d.y * d.y);
            if (distance < totemClearance)
            {
                TwoFloats towards = d.normalised(); // (0, 0) on the centre
                position = position - (totemClearance - distance) * towards;
                break;
            }
        }
        position.x = clampUpperFirst(position.x, 32.0f, size.x - 32.0f);
        position.y = clampUpperFirst(position.y, 32.0f, size.y - 32.0f);
    }
    updateRingsAndBlink();
}

} // namespace KelvaraSwarm
