#pragma once
// A piece as a ball sees it: where it is and its net pull (attract + repel;
// 0 for a piece the game leaves out).

#include "Zolkit/TwoFloats.h"

struct BallPuller
{
    TwoFloats position;
    float force = 0.0f;
};
