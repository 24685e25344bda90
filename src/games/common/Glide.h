#pragma once
// The motion the balls and the gliding pieces (Race, Scramble, Sumo) share:
// the pulls towards points are gathered over an update, the gathered pull is
// capped, a body that nothing pulls glides on losing a share of its speed,
// and the pull is then taken into the velocity.

#include <cmath>

#include "Zolkit/TwoFloats.h"

namespace Glide
{
constexpr float pullFactor = 0.006f;
// An unpulled body keeps this share of its speed per update.
constexpr float damping = 0.95f;

// pull += towards x strength x pullFactor, towards being the point minus the
// body's position.
inline void addPull(TwoFloats& pull, const TwoFloats& towards, float strength)
{
    pull.x += towards.x * strength * pullFactor;
    pull.y += towards.y * strength * pullFactor;
}

// A pull longer than maxPull is scaled to that length; with no pull at all
// the velocity is damped instead; then velocity += pull. The speed itself
// has no cap.
inline void takePull(TwoFloats& velocity, TwoFloats& pull, float maxPull)
{
    if (pull.x != 0.0f || pull.y != 0.0f)
    {
        float length = std::sqrt(pull.x * pull.x + pull.y * pull.y);
        if (length > maxPull)
            pull = maxPull * pull.normalised();
    }
    else
    {
        velocity = damping * velocity;
    }
    velocity = velocity + pull;
}
} // namespace Glide
