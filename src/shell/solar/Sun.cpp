#include "src/shell/solar/Sun.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/Drawer.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float pi = 3.14159265f;
const float twoPi = 2.0f * pi;
}

Sun::Sun()
{
    // Flares k and k + 12 start at the same place and turn apart; those
    // from 13 on start beyond a full turn and come back into range on their
    // first update.
    for (int k = 0; k < flareCount; ++k)
    {
        Flare flare;
        flare.angle = static_cast<float>(k) * pi / 6.0f;
        flare.scale = 0.9f + 0.1f * Random::instance().nextFloat();
        flare.direction = k % 2 == 0 ? -1.0f : 1.0f;
        flare.speed = 0.001f + 0.005f * Random::instance().nextFloat();
        flares.push_back(flare);
    }
}

void Sun::update()
{
    for (Flare& flare : flares)
    {
        flare.angle += flare.speed * flare.direction;
        if (flare.angle > twoPi)
            flare.angle -= twoPi;
        else if (flare.angle < 0.0f)
            flare.angle += twoPi;
    }
}

void Sun::draw(Drawer& drawer, bool showTrophy) const
{
    const TwoFloats one(1.0f, 1.0f);
    // The 65-pixel flare centred 52 from the Sun's centre.
    for (const Flare& flare : flares)
        drawer.drawImage(L"SunBack",
                         TwoFloats(52.0f * std::sin(flare.angle) - 32.5f * flare.scale,
                                   52.0f * std::cos(flare.angle) - 32.5f * flare.scale),
                         TwoFloats(flare.scale, flare.scale), white, 1.0f);
    drawer.drawImage(L"SunMain", TwoFloats(-77.5f, -77.5f), one, white, 1.0f);
    if (showTrophy)
        drawer.drawImage(L"Trophy", TwoFloats(-39.0f, -41.0f), one, white, 1.0f);
}
