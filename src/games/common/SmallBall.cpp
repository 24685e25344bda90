#include "src/games/common/SmallBall.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

SmallBall::SmallBall(const TwoFloats& start) : BallBody(start, trailCount, 13.0f)
{
    positionTweener.target = &position;
    positionTweener.from = start;
    positionTweener.to = start;
    positionTweener.progress = 1.0f;
    positionTweener.speed = 0.02f;
}

void SmallBall::startTween(const TwoFloats& target)
{
    positionTweener.from = position;
    positionTweener.to = target;
    positionTweener.progress = 0.0f;
}

void SmallBall::afterMove(const TwoFloats&) {}

void SmallBall::clampToBounds(const TwoFloats&) {}

bool SmallBall::separateFrom(const TwoFloats& other)
{
    TwoFloats d = position - other;
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(distance < separation))
        return false;
    TwoFloats away = d.normalised(); // (0, 0) when they coincide
    position = position + (separation - distance) * away;
    return true;
}

void SmallBall::draw(Drawer& drawer) const
{
    drawTrail(drawer);
    drawer.drawImage(L"BallSmall", TwoFloats(position.x - 12.0f, position.y - 12.0f), TwoFloats(1.0f, 1.0f), white,
                     1.0f);
}
