/*
 * Moves a ball under the pull of nearby pieces and keeps a trail of its recent positions.
 * pullAndMove sums, through Glide, the pulls of pieces that are strong enough and close enough,
 * then applies the result to velocity and position. advanceTrail adds the new position;
 * collapseTrail gathers the whole trail onto the ball.
 */
#include "src/games/common/BallBody.h"

#include <algorithm>
#include <cmath>

#include "src/games/common/Glide.h"

BallBody::BallBody(const TwoFloats& start, int trailCount, float maxTrailWidth)
    : position(start), velocity(0.0f, 0.0f), force(0.0f, 0.0f),
      trailPoints(static_cast<size_t>(trailCount), start),
      trailWidths(static_cast<size_t>(trailCount)),
      trailColours(static_cast<size_t>(trailCount), ColourRGB{{1.0f, 1.0f, 1.0f}}),
      trailAlphas(static_cast<size_t>(trailCount), 1.0f)
{
    // Eased so that the trail is thin at its tail and nearly full at the ball.
    for (int i = 0; i < trailCount; ++i)
    {
        float x = static_cast<float>(i) / static_cast<float>(trailCount);
        // Example: with 10 points, i 5 gives x 0.5 and g 0.75, so the middle of the trail is three
        // quarters wide, while i 0 gives width 0.
        float g = x / (x + (1.0f - x) / 3.0f);
        trailWidths[static_cast<size_t>(i)] = maxTrailWidth * g;
    }
}

void BallBody::pullAndMove(const std::vector<BallPuller>& pullers)
{
    force = TwoFloats(0.0f, 0.0f);
    for (const BallPuller& p : pullers)
    {
        float f = p.force;
        // The comparisons are negated so that a NaN force or distance also skips the puller.
        if (!(std::fabs(f) > pullThreshold))
            continue;
        TwoFloats d = p.position - position;
        float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(distance < pullRadius))
            continue;
        Glide::addPull(force, d, f);
    }
    Glide::takePull(velocity, force, maxPull);
    position = position + velocity;
}

void BallBody::advanceTrail()
{
    if (trailPoints.empty())
        return;
    // The oldest point leaves the front and the newest goes at the back.
    std::rotate(trailPoints.begin(), trailPoints.begin() + 1, trailPoints.end());
    trailPoints.back() = position;
}

void BallBody::collapseTrail()
{
    std::fill(trailPoints.begin(), trailPoints.end(), position);
}

void BallBody::drawTrail(Drawer& drawer) const
{
    drawer.drawConnectedLines(L"TrailLine", trailPoints, trailWidths, trailColours, trailAlphas);
}
