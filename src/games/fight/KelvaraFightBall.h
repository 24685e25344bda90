#pragma once
// The Fight game's hazard: a large ball pulled only by the pieces that still
// have lives, held inside the field.

#include <memory>
#include <vector>

#include "src/games/common/LargeBall.h"
#include "src/games/fight/KelvaraFightPlayer.h"

namespace KelvaraFight
{

class Ball : public LargeBall
{
public:
    explicit Ball(const TwoFloats& start) : LargeBall(start) {}

    void update(const std::vector<std::shared_ptr<Player>>& players, const TwoFloats& size);

protected:
    void clampToBounds(const TwoFloats& size) override;
};

} // namespace KelvaraFight
