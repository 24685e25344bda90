#pragma once
// The large ball (sprite "Ball", 48-point trail): the Ball game's goal ball,
// the Fight and Scramble games' hazards. Each game derives its ball and gives
// the bounds; without them the ball is free.

#include "src/games/common/BallBody.h"

class LargeBall : public BallBody
{
public:
    static const int trailCount = 48;

    explicit LargeBall(const TwoFloats& start);

    // Back to a point at rest, with no trail streak.
    void reset(const TwoFloats& point);
    // One step: pull and move, the bounds, the trail.
    void update(const std::vector<BallPuller>& pullers, const TwoFloats& size);
    void draw(Drawer& drawer) const;

protected:
    // Clamps the position only; the velocity is kept.
    virtual void clampToBounds(const TwoFloats& size);
};
