#pragma once
// The Sun at the campaign world's origin: a core image inside a ring of 24
// flares turning slowly, half one way and half the other, and the trophy on
// top until somebody has won it.

#include <vector>

class Drawer;

class Sun
{
public:
    static const int flareCount = 24;

    struct Flare
    {
        float angle;     // radians
        float scale;
        float direction; // +1 or -1
        float speed;     // radians per update, before the direction
    };

    // Random sizes and speeds.
    Sun();

    void update();
    void draw(Drawer& drawer, bool showTrophy) const;

    std::vector<Flare> flares;
};
