#pragma once
// A campaign ship. It flies with the games' attract-and-repel mechanic, but
// in an open world: the pulls of the ships on one another add up to a force
// vector that accelerates it, and the stick adds a direct step on top. It
// trails a chain of the keys it carries, and it can be flown to a planet
// along a straight tween while the screen fades.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/Tweener.h"
#include "Zolkit/TwoFloats.h"
#include "src/games/common/PlayerRing.h"

class Drawer;

namespace MetaSolar
{

class Player
{
public:
    static constexpr float radius = 32.0f;
    // Ships farther apart than this do not feel each other.
    static constexpr float reach = 384.0f;
    static constexpr float pullFactor = 0.006f;
    static constexpr float maxForce = 8.0f;
    static constexpr float glideDamping = 0.95f;
    static constexpr float stickStep = 4.0f;
    // The net pull at which a ship sends rings and pulls or pushes others.
    static constexpr float ringForce = 0.25f;
    static const int ringInterval = 30;
    static constexpr float keySpacing = 64.0f;
    static constexpr float flightSpeed = 0.02f;

    Player(const TwoFloats& position, const std::wstring& spriteName);

    // The flight tween points at position, so a ship never moves or copies.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Moves the ship. With resetMotion it also stops it, centres its stick
    // and lays its keys out behind the new place; the triggers and rings
    // stay as they were.
    void setPosition(const TwoFloats& point, bool resetMotion);
    // Flies the ship in a straight line to target; sticks and forces do
    // nothing until it arrives.
    void flyTo(const TwoFloats& target);
    bool isFlying() const { return flight.progress < 1.0f; }
    // Adds keys on top of the last one (or the ship), or takes them from the
    // end of the chain.
    void setKeyCount(int count);
    int getKeyCount() const { return static_cast<int>(keys.size()); }

    // "Up"/"Down" set stickY, "Left"/"Right" stickX, "Attract"/"Repel" the
    // triggers (value -1 at rest, +1 fully pulled); anything else is ignored.
    void analogueInput(const std::wstring& control, float value);
    // attract + repel: positive attracts, negative repels.
    float pull() const { return attract + repel; }

    // One step among all the campaign's ships (this one included).
    void update(const std::vector<std::shared_ptr<Player>>& players);
    void drawRings(Drawer& drawer) const;
    // The ship, then its keys.
    void draw(Drawer& drawer) const;

    TwoFloats position;
    TwoFloats velocity;
    TwoFloats force; // summed during the last update
    std::wstring spriteName;
    float stickX = 0.0f;
    float stickY = 0.0f;
    float attract = 0.0f; // 0 to 1
    float repel = 0.0f;   // -1 to 0
    std::vector<std::shared_ptr<PlayerRing>> rings; // oldest first
    int ringCountdown = 1;
    std::vector<TwoFloats> keys; // the first nearest the ship
    Tweener<TwoFloats> flight;

private:
    // Each key 64 behind its anchor (the ship, then the key before it); a
    // key lying on its anchor is thrown out in a random direction only when
    // scatter is set, and otherwise stays there.
    void layOutKeys(bool scatter);
};

} // namespace MetaSolar
