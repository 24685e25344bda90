#include "src/games/collect/KelvaraCollectPlayer.h"

#include "src/games/common/ArenaClamp.h"

namespace KelvaraCollect
{

void Player::update(const TwoFloats& size)
{
    updateForce();
    if (moveByStick(stickStep))
    {
        // 32 units clear of the side bars (256 wide) and of the top and
        // bottom bars (40 high).
        position.x = clampUpperFirst(position.x, 288.0f, size.x - 288.0f);
        position.y = clampUpperFirst(position.y, 72.0f, size.y - 72.0f);
    }
    updateRingsAndBlink();
}

} // namespace KelvaraCollect
