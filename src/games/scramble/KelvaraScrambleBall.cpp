/*
 * Turns the Scramble pieces into pullers for the shared large-ball step and reports the ball's
 * speed. Placing the ball also sets its velocity to zero.
 */
#include "src/games/scramble/KelvaraScrambleBall.h"

#include <cmath>

namespace KelvaraScramble
{

void Ball::setPosition(const TwoFloats& point)
{
    position = point;
    velocity = TwoFloats(0.0f, 0.0f);
}

void Ball::update(const std::vector<std::shared_ptr<Player>>& players, const TwoFloats& size)
{
    // Stunned pieces pull and push too.
    std::vector<BallPuller> pullers;
    pullers.reserve(players.size());
    for (const auto& p : players)
        pullers.push_back(BallPuller{p->position, p->attract + p->repel});
    LargeBall::update(pullers, size);
}

float Ball::speed() const
{
    // This is the length of the velocity. The state treats a ball under 0.1 as resting when it
    // hits a piece.
    return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
}

} // namespace KelvaraScramble
