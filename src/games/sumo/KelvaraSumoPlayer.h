#pragma once
// A piece of the Sumo game. There are no balls: the pieces' own attract and
// repel act on one another. A piece is pulled towards a player who attracts
// it and pushed away by one who repels it, and its own pull draws it towards
// (or drives it away from) the others. The pull accumulates into a velocity
// that keeps gliding; the stick adds a direct step on top, without dead zone.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "src/games/common/PlayerBase.h"
#include "src/games/common/PlayerBlink.h"

namespace KelvaraSumo
{

class Player : public PlayerBase
{
public:
    // The longest pull of one update (Glide).
    static constexpr float maxPull = 8.0f;
    static constexpr float stickStep = 4.0f;
    static const int winsForMatch = 3;

    Player(const TwoFloats& start, const std::wstring& spriteName);

    // Moves the piece; with reset it also stops it and clears its sticks and
    // triggers (a round start, the winner's placement).
    void setPosition(const TwoFloats& point, bool reset);
    void startBlink() { blink.start(); }
    void setOut(bool flag) { out = flag; }
    void addRoundWin() { ++roundWins; }

    // One step among the game's pieces (this one included in players).
    void update(const TwoFloats& size, const std::vector<std::shared_ptr<Player>>& players);
    void draw(Drawer& drawer) const;

    TwoFloats velocity;
    // The summed pull of the last update (the scalar force of the core is
    // this piece's own attract + repel).
    TwoFloats pushForce;
    std::wstring blinkSpriteName;
    PlayerBlink blink;
    int roundWins = 0;
    bool out = false;
};

} // namespace KelvaraSumo
