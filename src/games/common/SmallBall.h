#pragma once
// The small ball (sprite "BallSmall", 8-point trail) of the games with many
// balls. Besides the common physics it keeps its distance from the other
// balls, and its owner can carry it along a tween that physics leaves alone.

#include <cmath>
#include <memory>
#include <vector>

#include "Zolkit/Tweener.h"
#include "src/games/common/BallBody.h"

class SmallBall : public BallBody
{
public:
    static const int trailCount = 8;
    static constexpr float separation = 24.0f;

    static const int clusterCount = 19;

    explicit SmallBall(const TwoFloats& start);

    // The start places of a game's 19 balls round a centre: the centre, 6 on
    // a circle of 48 turned half a step, 12 on a circle of 96.
    static std::vector<TwoFloats> clusterPositions(const TwoFloats& centre);
    SmallBall(const SmallBall&) = delete; // the tweener points at position
    SmallBall& operator=(const SmallBall&) = delete;

    // Starts carrying the ball from where it is to target over 50 updates.
    void startTween(const TwoFloats& target);
    bool tweening() const { return positionTweener.progress < 1.0f; }

    // One step. balls: the game's balls (shared pointers to SmallBall or a
    // class derived from it), this one among them.
    template <class BallPointers>
    void update(const std::vector<BallPuller>& pullers, const BallPointers& balls, const TwoFloats& size)
    {
        if (tweening())
        {
            positionTweener.update(1.0f);
        }
        else
        {
            pullAndMove(pullers);
            afterMove(size);
            clampToBounds(size);
            for (const auto& other : balls)
            {
                const SmallBall* v = &*other;
                if (v == this)
                    continue;
                if (separateFrom(v->position))
                    break;
            }
        }
        advanceTrail();
    }

    void draw(Drawer& drawer) const;

    Tweener<TwoFloats> positionTweener;

protected:
    // The game's rule between the move and the bounds (none by default).
    virtual void afterMove(const TwoFloats& size);
    // Clamps the position only; the velocity is kept.
    virtual void clampToBounds(const TwoFloats& size);
    // Moves this ball out of a ball closer than the separation; returns
    // whether that ball was that close (only the first one is handled).
    bool separateFrom(const TwoFloats& other);
};
