#pragma once
// A piece of the Fight game: the common core plus three lives, a spell of
// protection (shown by blinking) after the start and after each hit, and the
// winner's mark.

#include <string>

#include "src/games/common/PlayerBase.h"
#include "src/games/common/PlayerBlink.h"

namespace KelvaraFight
{

class Player : public PlayerBase
{
public:
    static const int startLives = 3;

    Player(const TwoFloats& start, const std::wstring& spriteName);

    // Moves the piece only.
    void setPosition(const TwoFloats& point) { position = point; }
    void update(const TwoFloats& size);
    // Loses a life and starts again from the start place, controls at rest,
    // protected for a while.
    void hit();
    void setWinner() { winner = true; }
    void draw(Drawer& drawer) const;

    bool hasLives() const { return lives > 0; }
    // Hits pass a protected piece by.
    bool isProtected() const { return protect.counter >= 1; }
    int protectFrames() const { return protect.counter; }
    bool blinkOn() const { return protect.on; }

    std::wstring blinkSpriteName;
    int lives = startLives;
    PlayerBlink protect;
    bool winner = false;
};

} // namespace KelvaraFight
