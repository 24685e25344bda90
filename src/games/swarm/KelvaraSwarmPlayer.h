#pragma once
// A piece of the Swarm game: the Collect piece's layout and operations, kept
// clear of the standing totems, and out of play (drawn nowhere, pulling no
// ball) once its own totem has fallen.

#include <memory>
#include <vector>

#include "src/games/common/RoundPlayer.h"
#include "src/games/swarm/KelvaraSwarmTotem.h"

namespace KelvaraSwarm
{

class Player : public RoundPlayer
{
public:
    // A piece is held this far from a standing totem's centre.
    static constexpr float totemClearance = 72.0f;

    Player(const TwoFloats& start, const std::wstring& spriteName) : RoundPlayer(start, spriteName) {}

    void setAlive() { dead = false; }
    void setDead() { dead = true; }

    // A dead piece runs the same step; it simply no longer counts.
    void update(const TwoFloats& size, const std::vector<std::shared_ptr<Totem>>& totems);

    bool dead = false;
};

} // namespace KelvaraSwarm
