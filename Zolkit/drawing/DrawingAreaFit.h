#pragma once
// Fitting the virtual drawing area to the window: the first step of both
// drawers' init. Pure arithmetic plus its log lines; the drawer applies the
// viewport itself.

#include <string>

#include "Zolkit/TwoFloats.h"

class DrawingAreaFit
{
public:
    TwoFloats windowSize;
    TwoFloats areaSize;
    // x, y (from the bottom, as GL counts), width, height, in window pixels.
    float viewportX = 0.0f;
    float viewportY = 0.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    bool letterboxed = false;  // KeepRatio changed the viewport

    // logPrefix is the drawer's own ("GLESDrawer: ", "GLImmediateDrawer: ").
    static DrawingAreaFit compute(int windowWidth, int windowHeight, int areaWidth, int areaHeight, int mode,
                                  const std::wstring& logPrefix);

    // The window rectangle (x, y from the bottom, width, height) of the part
    // of the area at position with size, inside viewport (x, y, width,
    // height) that shows the whole area of areaSize; each term truncated.
    static void subViewport(const float viewport[4], const TwoFloats& areaSize, const TwoFloats& position,
                            const TwoFloats& size, int out[4]);
};
