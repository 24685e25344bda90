/*
 * A piece that glides on Glide physics and can hang a rope to an anchor. Pulls collect in
 * acceleration through addPull, and move caps them, turns them into velocity and adds the stick
 * step. nearestAnchor picks a rope target within ropeReach, and layRope spaces the rope points
 * from the piece to it. keepOffAnchors pushes the piece out of the first anchor it overlaps, and
 * setPosition optionally clears motion and stick.
 */
#include "src/games/common/RopePlayer.h"

#include <cmath>

#include "src/games/common/Glide.h"

RopePlayer::RopePlayer(const TwoFloats& start, const std::wstring& name)
    : PlayerBase(start, name), velocity(0.0f, 0.0f), acceleration(0.0f, 0.0f),
      ropePoints(static_cast<size_t>(ropePointCount), start), ropeWidths(static_cast<size_t>(ropePointCount)),
      ropeColours(static_cast<size_t>(ropePointCount), ColourRGB{{1.0f, 1.0f, 1.0f}}),
      ropeAlphas(static_cast<size_t>(ropePointCount), 0.33f)
{
    // Eased so that the rope widens mostly close to the anchor.
    for (int i = 0; i < ropePointCount; ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(ropePointCount - 1);
        // For example, t = 0 gives 0, t = 0.5 gives 0.1 and t = 1 gives 1, so widths run from 4 to
        // 46.
        float e = t / (9.0f - 8.0f * t);
        ropeWidths[static_cast<size_t>(i)] = 4.0f + 42.0f * e;
    }
}

void RopePlayer::setPosition(const TwoFloats& point, bool reset)
{
    position = point;
    if (reset)
    {
        // Clears motion and stick so the piece starts still; the triggers are left as they are.
        acceleration = TwoFloats(0.0f, 0.0f);
        velocity = TwoFloats(0.0f, 0.0f);
        stickX = 0.0f;
        stickY = 0.0f;
    }
}

int RopePlayer::nearestAnchor(const std::vector<TwoFloats>& anchors, const TwoFloats& position)
{
    int nearest = -1;
    // Starting at ropeReach squared means only anchors strictly closer qualify. The result is -1
    // when none do, and on a tie the earlier anchor wins.
    float nearestSquared = ropeReach * ropeReach;
    for (size_t i = 0; i < anchors.size(); ++i)
    {
        TwoFloats d = anchors[i] - position;
        float squared = d.x * d.x + d.y * d.y;
        if (squared < nearestSquared)
        {
            nearestSquared = squared;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void RopePlayer::addPull(const TwoFloats& point, float strength)
{
    // Accumulates into acceleration until move takes it into the velocity.
    Glide::addPull(acceleration, point - position, strength);
}

void RopePlayer::move(float stickStep)
{
    Glide::takePull(velocity, acceleration, maxAcceleration);
    // The stick step moves the position directly rather than the velocity, so stick motion stops
    // when the stick is released.
    position = position + (velocity + TwoFloats(stickX * stickStep, stickY * stickStep));
}

void RopePlayer::layRope(const TwoFloats& anchor)
{
    TwoFloats d = anchor - position;
    for (int i = 0; i < ropePointCount; ++i)
    {
        float f = static_cast<float>(i);
        float last = static_cast<float>(ropePointCount - 1);
        // Point 0 is at the piece and the last point at the anchor, evenly spaced between them.
        ropePoints[static_cast<size_t>(i)] = TwoFloats(position.x + d.x * f / last, position.y + d.y * f / last);
    }
}

void RopePlayer::keepOffAnchors(const std::vector<TwoFloats>& anchors)
{
    for (const TwoFloats& anchor : anchors)
    {
        TwoFloats d = anchor - position;
        float squared = d.x * d.x + d.y * d.y;
        if (squared < anchorRadius * anchorRadius)
        {
            float distance = std::sqrt(squared);
            TwoFloats towards = d.normalised(); // (0, 0) on the centre itself
            // Pushes the piece out to exactly anchorRadius, away from the anchor: a piece 30 from
            // the centre moves anchorRadius - 30 further out, with velocity kept.
            setPosition(position - (anchorRadius - distance) * towards, false);
            // Only the first overlapping anchor in the list is handled per call.
            return;
        }
    }
}

void RopePlayer::drawLineAndRings(Drawer& drawer) const
{
    if (ropeShown)
        drawer.drawConnectedLines(L"AnchorLine", ropePoints, ropeWidths, ropeColours, ropeAlphas);
    drawRings(drawer);
}
