#pragma once
// A piece of the Scramble game: it swings on anchors like a racer, pulls and
// pushes the other pieces with its triggers (and is pulled and pushed by
// theirs), and collects stars. A hazard ball stuns it for a second, during
// which it blinks and stands still.

#include <memory>
#include <string>
#include <vector>

#include "src/games/common/PlayerBlink.h"
#include "src/games/common/RopePlayer.h"

namespace KelvaraScramble
{

class Player : public RopePlayer
{
public:
    static constexpr float stickStep = 6.0f;
    static const int stunFrames = 60;

    Player(const TwoFloats& start, const std::wstring& spriteName);

    // Stunned (and blinking) for stunFrames updates.
    void hit() { stun.start(stunFrames); }
    void addStar() { ++stars; }
    bool stunned() const { return stun.running(); }

    // One step. players: every piece of the game, this one among them.
    // frozen: after the win, when no anchor holds the piece any more.
    void update(const TwoFloats& size, const std::vector<TwoFloats>& anchors,
                const std::vector<std::shared_ptr<Player>>& players, bool frozen);
    // The piece, lit while it blinks, and its stars under it.
    void draw(Drawer& drawer) const;

    std::wstring blinkSpriteName;
    PlayerBlink stun; // every piece starts stunned
    int stars = 0;
};

} // namespace KelvaraScramble
