#pragma once
// A hazard of the Scramble game: the large ball, free in the open world,
// pulled and pushed by every piece. Setting its position also stops it.

#include <memory>
#include <vector>

#include "src/games/common/LargeBall.h"
#include "src/games/scramble/KelvaraScramblePlayer.h"

namespace KelvaraScramble
{

class Ball : public LargeBall
{
public:
    explicit Ball(const TwoFloats& start) : LargeBall(start) {}

    // Moves the ball and stops it; the trail stays as it was.
    void setPosition(const TwoFloats& point);
    void update(const std::vector<std::shared_ptr<Player>>& players, const TwoFloats& size);
    float speed() const;
};

} // namespace KelvaraScramble
