#pragma once
// A piece of the round games that step it straight by the stick (Collect,
// Swarm): the common core plus a blink at the start of every round and the
// round wins shown under it. Each game derives its Player and gives the move
// and the bounds; the rings and the blink follow in updateRingsAndBlink.

#include <string>

#include "src/games/common/PlayerBase.h"
#include "src/games/common/PlayerBlink.h"

class RoundPlayer : public PlayerBase
{
public:
    static constexpr float stickStep = 6.0f;

    // Blinking from the start.
    RoundPlayer(const TwoFloats& start, const std::wstring& spriteName);

    // Moves the piece; with reset its sticks and triggers are cleared too.
    void setPosition(const TwoFloats& point, bool reset);
    void startBlink() { blink.start(); }
    void addRoundWin() { ++roundWins; }
    // Sticks at rest and the triggers half pulled each, so no net force:
    // "Up", "Left", "Attract" and "Repel" all given 0.
    void restControls();

    // The steps after the move: a ring while the force is strong enough,
    // ring ageing, the blink.
    void updateRingsAndBlink();

    // The lit sprite while blinking on, then the round wins as "Life" icons.
    void draw(Drawer& drawer) const;

    std::wstring blinkSpriteName;
    PlayerBlink blink;
    int roundWins = 0;
};
