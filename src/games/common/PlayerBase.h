#pragma once
// What every game's piece shares: position and sprite, sticks and triggers,
// and the force rings it sends out. Each game's Player derives from it and
// adds its own forces, bounds and marks; nothing here is virtual.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "src/games/common/PlayerRing.h"

class Drawer;

class PlayerBase
{
public:
    // The net force at which a piece sends rings (and, below its square, the
    // stick dead zone of the games that have one).
    static constexpr float ringForce = 0.25f;
    static constexpr float stickDeadZone = 0.15f;
    static const int ringInterval = 30;
    // Pieces farther apart than this do not feel each other's triggers (the
    // games where the pieces pull one another).
    static constexpr float pieceReach = 384.0f;

    PlayerBase(const TwoFloats& start, const std::wstring& spriteName);

    // The sprite of player index + 1: "Player1" to "Player4".
    static std::wstring spriteNameOf(int index);

    // "Up"/"Down" set stickY, "Left"/"Right" stickX, "Attract"/"Repel" the
    // triggers (value -1 at rest, +1 fully pulled); anything else is ignored.
    void analogueInput(const std::wstring& control, float value);

    // The common steps of an update, for the games to call in their order.
    void updateForce() { force = attract + repel; }
    float stickLength() const;
    // position += stick x step when the stick is beyond the dead zone;
    // returns whether it moved.
    bool moveByStick(float step);
    // Counts the ring countdown down (the caller has checked the force) and
    // sends a ring when it reaches 0.
    void countDownRing();
    // Removes finished rings and steps the others, newest first.
    void ageRings();
    // Adds to pull what another piece within pieceReach does to this one: its
    // net force draws this piece to it (or pushes it off), and this piece's
    // own force draws it to the other (or away), each only above ringForce.
    void addPullBetween(TwoFloats& pull, const PlayerBase& other) const;

    void drawRings(Drawer& drawer) const;
    // The sprite centred on the position, white, unscaled.
    void drawSprite(Drawer& drawer, const std::wstring& name) const;
    // Up to three "Life" icons under the piece (round wins or lives).
    void drawLifeIcons(Drawer& drawer, int count) const;

    TwoFloats position;
    std::wstring spriteName;
    TwoFloats startPosition;
    float stickX = 0.0f;
    float stickY = 0.0f;
    float attract = 0.0f; // 0 to 1
    float repel = 0.0f;   // -1 to 0
    float force = 0.0f;   // attract + repel, as of the last update
    std::vector<std::shared_ptr<PlayerRing>> rings; // oldest first
    int ringCountdown = 1;
};
