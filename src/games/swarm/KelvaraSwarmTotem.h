#pragma once
// A player's totem in the Swarm game: worn down a little by every ball that
// touches it, standing while it has health left.

#include <string>

#include "Zolkit/TwoFloats.h"

class Drawer;

namespace KelvaraSwarm
{

class Totem
{
public:
    static constexpr float damagePerHit = 0.005f;

    // imageName is the owner's sprite name followed by "Invert".
    Totem(const TwoFloats& position, const std::wstring& ownerSpriteName);

    void heal() { health = 1.0f; }
    void damage() { health -= damagePerHit; }
    bool standing() const { return health > 0.0f; }

    // The totem, the owner's mark on it, and its health bar.
    void draw(Drawer& drawer) const;

    TwoFloats position;
    std::wstring imageName;
    float health = 1.0f;
};

} // namespace KelvaraSwarm
