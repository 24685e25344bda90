#pragma once
// A piece of the Ball game: the common core plus a team and an energy that
// pulling drains and resting refills.

#include <string>

#include "src/games/common/PlayerBase.h"

namespace KelvaraBall
{

class Player : public PlayerBase
{
public:
    static constexpr float energyDrain = 0.01f;
    static constexpr float energyRefill = 0.005f;

    Player(const TwoFloats& start, const std::wstring& spriteName, const std::wstring& teamIconName);

    // Moves the piece and refills its energy; sticks and triggers stay.
    void setPosition(const TwoFloats& point);
    void update(const TwoFloats& size);
    void draw(Drawer& drawer) const;

    // The pull the ball and the pad feel: none while out of energy.
    float effectiveForce() const { return energy > 0.0f ? attract + repel : 0.0f; }

    std::wstring teamIconName;
    float energy = 1.0f;
};

} // namespace KelvaraBall
