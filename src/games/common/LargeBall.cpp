/*
 * Gives the large ball a 17-wide trail and steps it by pulling, bounding and trailing, in that
 * order; draws the trail under the ball.
 */
#include "src/games/common/LargeBall.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

LargeBall::LargeBall(const TwoFloats& start) : BallBody(start, trailCount, 17.0f) {}

void LargeBall::reset(const TwoFloats& point)
{
    position = point;
    // The position is set first so the collapsed trail gathers at the new point.
    collapseTrail();
    velocity = TwoFloats(0.0f, 0.0f);
}

void LargeBall::update(const std::vector<BallPuller>& pullers, const TwoFloats& size)
{
    pullAndMove(pullers);
    clampToBounds(size);
    advanceTrail();
}

// By default there are no bounds; derived balls override this.
void LargeBall::clampToBounds(const TwoFloats&) {}

void LargeBall::draw(Drawer& drawer) const
{
    drawTrail(drawer);
    drawer.drawImage(L"Ball", TwoFloats(position.x - 16.0f, position.y - 16.0f), TwoFloats(1.0f, 1.0f), white, 1.0f);
}
