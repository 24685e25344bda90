#pragma once
// One sprite of a particle burst, held by value.

#include <string>

struct Particle
{
    std::wstring imageName;
    float x = 0.0f;
    float y = 0.0f;
    float directionX = 0.0f;
    float directionY = 0.0f;
    float speed = 0.0f;
    float life = 1.0f; // removed once it reaches 0
    float angle = 0.0f;
    float spin = 0.0f; // radians per update
};
