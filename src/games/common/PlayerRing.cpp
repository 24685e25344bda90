#include "src/games/common/PlayerRing.h"

// Aims the tweener at size, starting from the end that grow picks.
PlayerRing::PlayerRing(bool grow) : size(grow ? 0.05f : 1.0f)
{
    tweener.target = &size;
    tweener.from = grow ? 0.05f : 1.0f;
    tweener.to = grow ? 1.0f : 0.05f;
    tweener.progress = 0.0f;
    tweener.speed = 0.01f;
}
