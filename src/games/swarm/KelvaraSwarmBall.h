#pragma once
// The Swarm game's small ball: pulled by the pieces still in play, held 12
// units inside the screen. A totem it hits puts it back to the totem's edge
// without changing its speed.

#include <memory>
#include <vector>

#include "src/games/common/SmallBall.h"
#include "src/games/swarm/KelvaraSwarmPlayer.h"

namespace KelvaraSwarm
{

class Ball : public SmallBall
{
public:
    explicit Ball(const TwoFloats& start) : SmallBall(start) {}

    // Moves the ball and its newest trail point; the velocity stays.
    void setPosition(const TwoFloats& point);

    void update(const std::vector<std::shared_ptr<Player>>& players, const std::vector<std::shared_ptr<Ball>>& balls,
                const TwoFloats& size);

protected:
    void clampToBounds(const TwoFloats& size) override;
};

} // namespace KelvaraSwarm
