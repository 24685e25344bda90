#pragma once
// One campaign planet, saved while one of its games is being played so that
// the solar system can be rebuilt as it was when the game returns.

#include <string>

#include "Zolkit/TwoFloats.h"

struct SolarRecord
{
    TwoFloats position;        // where the planet stood when saved
    float size = 0.0f;         // its reach
    std::wstring imageName;    // its sprite
    std::wstring gameState;    // the game played on it
    float angularSpeed = 0.0f; // radians per update

    SolarRecord() = default;
    SolarRecord(const TwoFloats& p, float s, const std::wstring& image, const std::wstring& game, float speed)
        : position(p), size(s), imageName(image), gameState(game), angularSpeed(speed)
    {
    }
};
