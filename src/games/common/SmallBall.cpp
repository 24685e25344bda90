/*
 * Lays out the 19-ball start cluster and carries out a small ball's own steps: starting a tween,
 * pushing away from a ball that is too close, and drawing. afterMove and clampToBounds do nothing
 * here, so any rule after the move and any bounds are left to derived classes.
 */
#include "src/games/common/SmallBall.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float twoPi = 2.0f * 3.14159265f;
}

std::vector<TwoFloats> SmallBall::clusterPositions(const TwoFloats& c)
{
    std::vector<TwoFloats> places;
    places.reserve(clusterCount);
    places.push_back(c);
    for (int i = 0; i < 6; ++i)
    {
        // The extra 1/12 turn is half of the inner ring's 60-degree step, so with i = 0 the first
        // inner ball sits at 30 degrees rather than straight along +y.
        float a = (static_cast<float>(i) / 6.0f + 1.0f / 12.0f) * twoPi;
        places.push_back(TwoFloats(c.x + 48.0f * std::sin(a), c.y + 48.0f * std::cos(a)));
    }
    for (int i = 0; i < 12; ++i)
    {
        float a = static_cast<float>(i) / 12.0f * twoPi;
        places.push_back(TwoFloats(c.x + 96.0f * std::sin(a), c.y + 96.0f * std::cos(a)));
    }
    return places;
}

SmallBall::SmallBall(const TwoFloats& start) : BallBody(start, trailCount, 13.0f)
{
    positionTweener.target = &position;
    positionTweener.from = start;
    positionTweener.to = start;
    // A progress of 1 makes tweening() false, so physics runs from the first update.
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
    // Only this ball moves. Example: a ball 10 from the other is pushed 14 further along the line
    // between them and ends exactly 24 away.
    position = position + (separation - distance) * away;
    return true;
}

void SmallBall::draw(Drawer& drawer) const
{
    drawTrail(drawer);
    drawer.drawImage(L"BallSmall", TwoFloats(position.x - 12.0f, position.y - 12.0f), TwoFloats(1.0f, 1.0f), white,
                     1.0f);
}
