#pragma once
// A campaign planet: it circles the Sun on its orbit and stands for one
// mini-game, which a ship touching it starts.

#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/Drawer.h"

struct SolarRecord;

class Planet
{
public:
    static const int orbitSteps = 128;

    // A random place on the orbit and a random speed.
    Planet(float orbitRadius, float size, const std::wstring& imageName, const std::wstring& gameState);

    // Back where a saved record says the planet stood, its angle following
    // from that place.
    void restore(const SolarRecord& record);
    void setAngularSpeed(float speed) { angularSpeed = speed; }

    void update();
    // The image centred on the position, whatever the planet's reach.
    void draw(Drawer& drawer) const;
    void drawOrbit(Drawer& drawer) const;

    float angle = 0.0f;
    float angularSpeed = 0.0f; // radians per update
    float orbitRadius = 0.0f;
    TwoFloats position;
    float size = 0.0f; // a ship closer than size + 32 enters the planet
    std::wstring imageName;
    std::wstring gameState;
    // The orbit as a closed line: 128 points round it, the first again and a
    // point just past it, so the thick line shows no gap where it closes.
    std::vector<TwoFloats> orbitPoints;
    std::vector<float> orbitWidths;
    std::vector<ColourRGB> orbitColours;
    std::vector<float> orbitAlphas;
};
