#pragma once
// One force ring sent out by a piece: it closes in while the piece attracts
// and widens while it repels. The owner ages it once per update and drops it
// when its tween has finished.

#include "Zolkit/Tweener.h"

class PlayerRing
{
public:
    // grow: a widening ring (0.05 to 1); otherwise a closing one (1 to 0.05).
    explicit PlayerRing(bool grow);

    // The tweener points at size, so a ring never moves or copies.
    PlayerRing(const PlayerRing&) = delete;
    PlayerRing& operator=(const PlayerRing&) = delete;

    bool finished() const { return tweener.progress >= 1.0f; }

    float size;
    Tweener<float> tweener;
};
