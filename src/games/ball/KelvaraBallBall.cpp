/*
 * Turns the pieces into pullers using their energy-aware force and lets LargeBall move the ball,
 * which then calls clampToBounds to hold it in the arena.
 */
#include "src/games/ball/KelvaraBallBall.h"

#include "src/games/common/ArenaClamp.h"

namespace KelvaraBall
{

void Ball::update(const std::vector<std::shared_ptr<Player>>& players, const TwoFloats& size)
{
    std::vector<BallPuller> pullers;
    pullers.reserve(players.size());
    for (const auto& p : players)
        pullers.push_back(BallPuller{p->position, p->effectiveForce()});
    LargeBall::update(pullers, size);
}

void Ball::clampToBounds(const TwoFloats& size)
{
    float w = size.x;
    float halfH = size.y * 0.5f;
    // Example: a height of 600 gives halfH 300, so only a ball with y between 204 and 396 may come
    // within 36 of a side.
    bool outsideBand = position.y < halfH - 96.0f || position.y > halfH + 96.0f;
    if (outsideBand)
        position.x = clampUpperFirst(position.x, 96.0f, w - 96.0f);
    else
        position.x = clampUpperFirst(position.x, 36.0f, w - 36.0f);
    if (position.x < 80.0f || position.x > w - 80.0f)
        position.y = clampUpperFirst(position.y, halfH - 80.0f, halfH + 80.0f);
    else
        position.y = clampUpperFirst(position.y, 56.0f, size.y - 56.0f);
}

} // namespace KelvaraBall
