#pragma once
// Bursts of 32 spinning, shrinking, fading sprites flying out from a point:
// hits, destroyed pieces, collected stars, wins. Purely decorative.

#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "src/games/common/Particle.h"

class Drawer;

class ParticleBurst
{
public:
    static const int particlesPerBurst = 32;
    // Bursts are refused once this many are alive (tested once per burst,
    // so up to limit + 31 can be alive).
    static const int particleLimit = 512;

    ParticleBurst();

    void emit(const TwoFloats& position, const std::wstring& imageName);
    void update();
    // Every particle is drawn shifted by minus offset.
    void draw(Drawer& drawer, const TwoFloats& offset) const;
    void clear();

    std::vector<Particle> particles;
    float minSpeed = 0.25f;
    float maxSpeed = 6.0f;
    float driftX = 0.0f;
    float driftY = 0.0f;
    float colourA[3] = {1.0f, 1.0f, 1.0f};
    float colourB[3] = {1.0f, 1.0f, 1.0f};
};
