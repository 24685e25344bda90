#pragma once
// The Ball game's goal ball: pulled by the pieces that have energy, held in
// the arena, and able to reach the goal lines only through the goal band.

#include <memory>
#include <vector>

#include "src/games/ball/KelvaraBallPlayer.h"
#include "src/games/common/LargeBall.h"

namespace KelvaraBall
{

class Ball : public LargeBall
{
public:
    explicit Ball(const TwoFloats& start) : LargeBall(start) {}

    void update(const std::vector<std::shared_ptr<Player>>& players, const TwoFloats& size);

protected:
    void clampToBounds(const TwoFloats& size) override;
};

} // namespace KelvaraBall
