#pragma once
// The physics and the trail that the large and the small ball share: every
// piece within reach pulls (or pushes) the ball, the pull of one update is
// capped at maxPull, and an unpulled ball glides and slows down (Glide).

#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/BallPuller.h"

class BallBody
{
public:
    static constexpr float pullRadius = 384.0f;
    static constexpr float pullThreshold = 0.15f;
    static constexpr float maxPull = 2.0f;

    // trailCount points, widest (maxTrailWidth) at the newest.
    BallBody(const TwoFloats& start, int trailCount, float maxTrailWidth);
    virtual ~BallBody() = default;

    // Sums the pull of the pieces, caps it, damps an unpulled ball, moves.
    void pullAndMove(const std::vector<BallPuller>& pullers);
    // Drops the oldest trail point and appends the position.
    void advanceTrail();
    // Every trail point at the position.
    void collapseTrail();
    void drawTrail(Drawer& drawer) const;

    TwoFloats position;
    TwoFloats velocity;
    TwoFloats force;
    std::vector<TwoFloats> trailPoints; // oldest first
    std::vector<float> trailWidths;
    std::vector<ColourRGB> trailColours;
    std::vector<float> trailAlphas;
};
