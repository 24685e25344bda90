/*
 * Places a planet at a random angle and speed on a circular orbit round the origin, moves it on
 * each update, and draws its image and its orbit line. A position is x = r sin a, y = r cos a, so
 * angle 0 points along +y, and restore undoes this with atan2(x, y). The orbit's point, width,
 * colour and alpha arrays are built once here and are only read by drawOrbit.
 */
#include "src/shell/solar/Planet.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "src/SolarRecord.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float twoPi = 2.0f * 3.14159265f;

TwoFloats onCircle(float radius, float a)
{
    return TwoFloats(radius * std::sin(a), radius * std::cos(a));
}
}

Planet::Planet(float orbit, float reach, const std::wstring& image, const std::wstring& game)
    : orbitRadius(orbit), size(reach), imageName(image), gameState(game)
{
    angle = Random::instance().nextFloat() * twoPi;
    // For a draw of 0.5 the speed is 0.001 radians per update.
    angularSpeed = Random::instance().nextFloat() * 0.001f + 0.0005f;
    position = onCircle(orbitRadius, angle);

    for (int k = 0; k < orbitSteps; ++k)
        orbitPoints.push_back(onCircle(orbitRadius, static_cast<float>(k) / 128.0f * twoPi));
    const TwoFloats first = orbitPoints[0];
    const TwoFloats second = orbitPoints[1];
    orbitPoints.push_back(first);
    // This point lies 1% of the way from the first point towards the second.
    orbitPoints.push_back(first + 0.01f * (second - first));
    orbitWidths.assign(orbitPoints.size(), 8.0f);
    orbitColours.assign(orbitPoints.size(), ColourRGB{{1.0f, 1.0f, 1.0f}});
    orbitAlphas.assign(orbitPoints.size(), 0.5f);
}

void Planet::restore(const SolarRecord& record)
{
    position = record.position;
    // atan2 returns an angle in -pi..pi, so a restored angle can be negative, and update only
    // wraps angles that pass 2 pi.
    angle = std::atan2(position.x, position.y);
}

void Planet::update()
{
    angle += angularSpeed;
    if (angle > twoPi)
        angle -= twoPi;
    position = onCircle(orbitRadius, angle);
}

void Planet::draw(Drawer& drawer) const
{
    drawer.drawImage(imageName, TwoFloats(position.x - 110.0f, position.y - 110.0f), TwoFloats(1.0f, 1.0f), white,
                     1.0f);
}

void Planet::drawOrbit(Drawer& drawer) const
{
    drawer.drawConnectedLines(L"TrailLine", orbitPoints, orbitWidths, orbitColours, orbitAlphas);
}
