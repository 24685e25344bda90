/*
 * Builds the Swarm ball's pullers from the pieces and keeps the ball 12 units inside the area.
 * Placing the ball moves its newest trail point along with it.
 */
#include "src/games/swarm/KelvaraSwarmBall.h"

#include "src/games/common/ArenaClamp.h"

namespace KelvaraSwarm
{

void Ball::setPosition(const TwoFloats& point)
{
    position = point;
    // trailPoints must hold at least one point, because back() on an empty vector is undefined.
    trailPoints.back() = point;
}

void Ball::update(const std::vector<std::shared_ptr<Player>>& players, const std::vector<std::shared_ptr<Ball>>& balls,
                  const TwoFloats& size)
{
    std::vector<BallPuller> pullers;
    pullers.reserve(players.size());
    for (const auto& p : players)
        pullers.push_back(BallPuller{p->position, p->dead ? 0.0f : p->attract + p->repel});
    SmallBall::update(pullers, balls, size);
}

void Ball::clampToBounds(const TwoFloats& size)
{
    // For a width of 1280, x is held between 12 and 1268.
    position.x = clampUpperFirst(position.x, 12.0f, size.x - 12.0f);
    position.y = clampUpperFirst(position.y, 12.0f, size.y - 12.0f);
}

} // namespace KelvaraSwarm
