#include "src/games/fight/KelvaraFightBall.h"

#include "src/games/common/ArenaClamp.h"

namespace KelvaraFight
{

void Ball::update(const std::vector<std::shared_ptr<Player>>& players, const TwoFloats& size)
{
    std::vector<BallPuller> pullers;
    pullers.reserve(players.size());
    // A piece out of the game still stands in the list, pulling with nothing.
    for (const auto& p : players)
        pullers.push_back(BallPuller{p->position, p->hasLives() ? p->attract + p->repel : 0.0f});
    LargeBall::update(pullers, size);
}

void Ball::clampToBounds(const TwoFloats& size)
{
    position.x = clampUpperFirst(position.x, 0.0f, size.x);
    position.y = clampUpperFirst(position.y, 0.0f, size.y);
}

} // namespace KelvaraFight
