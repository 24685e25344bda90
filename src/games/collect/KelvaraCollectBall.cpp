/*
 * Moves one Collect ball. Update builds pullers from each piece's full force and records how many
 * mouths are open, then SmallBall moves the ball and calls the two hooks. afterMove tests the open
 * mouths and, when the ball lies inside one, centres it on that mouth and starts a tween into the
 * bin.
 */
#include "src/games/collect/KelvaraCollectBall.h"

#include "src/games/common/ArenaClamp.h"

namespace KelvaraCollect
{

TwoFloats Ball::mouthCorner(int j, const TwoFloats& size)
{
    switch (j)
    {
    case 0: return TwoFloats(206.0f, 116.0f);
    case 1: return TwoFloats(size.x - 268.0f, 116.0f);
    case 2: return TwoFloats(206.0f, size.y - 172.0f);
    default: return TwoFloats(size.x - 268.0f, size.y - 172.0f);
    }
}

TwoFloats Ball::mouthTarget(int j, const TwoFloats& size)
{
    TwoFloats m = mouthCorner(j, size);
    float y = m.y + mouthHeight * 0.5f;
    // A left-side mouth carries the ball 16 to the left of its corner. A right-side mouth carries
    // it 80 to the right, which is 28 past the 52-wide mouth.
    return m.x < size.x * 0.5f ? TwoFloats(m.x - 16.0f, y) : TwoFloats(m.x + 80.0f, y);
}

void Ball::update(const std::vector<std::shared_ptr<Player>>& players, const std::vector<std::shared_ptr<Ball>>& balls,
                  const TwoFloats& size)
{
    std::vector<BallPuller> pullers;
    pullers.reserve(players.size());
    for (const auto& p : players)
        pullers.push_back(BallPuller{p->position, p->attract + p->repel});
    // The open mouths follow the player count: with two players only the top two mouths (j 0 and
    // 1) can take a ball.
    openMouths = static_cast<int>(players.size());
    SmallBall::update(pullers, balls, size);
}

void Ball::afterMove(const TwoFloats& size)
{
    for (int j = 0; j < openMouths && j < 4; ++j)
    {
        TwoFloats m = mouthCorner(j, size);
        bool inside = position.x > m.x && position.x < m.x + mouthWidth && position.y > m.y &&
                      position.y < m.y + mouthHeight;
        if (!inside)
            continue;
        // The remaining mouths are still tested; the mouths lie far apart, so
        // at most one takes the ball.
        position.y = m.y + mouthHeight * 0.5f;
        startTween(mouthTarget(j, size));
    }
}

void Ball::clampToBounds(const TwoFloats& size)
{
    position.x = clampUpperFirst(position.x, 268.0f, size.x - 268.0f);
    position.y = clampUpperFirst(position.y, 52.0f, size.y - 52.0f);
}

} // namespace KelvaraCollect
