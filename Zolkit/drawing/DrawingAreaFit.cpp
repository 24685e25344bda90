/*
 * Computes how the virtual drawing area maps onto the window. AdaptHeight stretches the area's
 * height to the window's aspect, and KeepRatio centres a viewport of the area's aspect. Every
 * other case uses the whole window as the viewport. subViewport then turns an area rectangle into
 * GL window pixels inside that viewport.
 */
#include "Zolkit/drawing/DrawingAreaFit.h"

#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/helper/DebugLog.h"

DrawingAreaFit DrawingAreaFit::compute(int windowWidth, int windowHeight, int areaWidth, int areaHeight, int mode,
                                       const std::wstring& logPrefix)
{
    DrawingAreaFit fit;
    fit.windowSize = TwoFloats((float)windowWidth, (float)windowHeight);
    fit.areaSize = TwoFloats((float)areaWidth, (float)areaHeight);
    float windowAspect = fit.windowSize.y / fit.windowSize.x;
    float areaAspect = fit.areaSize.y / fit.areaSize.x;

    // AdaptHeight keeps the area's width. For example, an 800 x 600 area in a 1920 x 1080 window
    // becomes 800 x 450, because 800 x 0.5625 = 450.
    if (mode == AdaptHeight && areaAspect != windowAspect)
        fit.areaSize.y = fit.areaSize.x * windowAspect;

    ZLOG(logPrefix << L"Window dimensions: " << fit.windowSize.x << L"x" << fit.windowSize.y);
    ZLOG(logPrefix << L"Drawing area dimensions: " << fit.areaSize.x << L"x" << fit.areaSize.y);

    if (mode == KeepRatio && areaAspect != windowAspect)
    {
        // Aspects are height over width, so a larger area aspect means a relatively taller area.
        // For example, 800 x 600 (0.75) in 1920 x 1080 (0.5625) gives a width of 800 / 600 x 1080
        // = 1440 and an x offset of (1920 - 1440) / 2 = 240.
        if (areaAspect > windowAspect)
        {
            // The window is wider than the area: bars left and right.
            fit.viewportWidth = fit.areaSize.x / fit.areaSize.y * fit.windowSize.y;
            fit.viewportHeight = fit.windowSize.y;
            fit.viewportX = (fit.windowSize.x - fit.viewportWidth) * 0.5f;
            fit.viewportY = 0.0f;
        }
        else
        {
            fit.viewportWidth = fit.windowSize.x;
            fit.viewportHeight = areaAspect * fit.windowSize.x;
            fit.viewportX = 0.0f;
            fit.viewportY = (fit.windowSize.y - fit.viewportHeight) * 0.5f;
        }
        fit.letterboxed = true;
        ZLOG(logPrefix << L"KeepRatio; setting viewport to: " << fit.viewportX << L"x" << fit.viewportY << L" : "
                       << fit.viewportWidth << L"x" << fit.viewportHeight);
    }
    // A mode that set no viewport, or KeepRatio with matching aspects, falls back to the whole
    // window.
    if (fit.viewportWidth <= 0.0f)
        fit.viewportWidth = fit.windowSize.x;
    if (fit.viewportHeight <= 0.0f)
        fit.viewportHeight = fit.windowSize.y;
    return fit;
}

void DrawingAreaFit::subViewport(const float viewport[4], const TwoFloats& areaSize, const TwoFloats& position,
                                 const TwoFloats& size, int out[4])
{
    float vx = viewport[0], vy = viewport[1], vw = viewport[2], vh = viewport[3];
    int h = (int)(vh * (size.y / areaSize.y));
    int w = (int)(vw * (size.x / areaSize.x));
    out[0] = (int)(position.x / areaSize.x * vw) + (int)vx;
    // GL counts y from the bottom, so the offset from the top is flipped. The bottom edge is the
    // viewport's top, minus the scaled top offset, minus the height.
    out[1] = (int)vy + (int)vh - (int)(position.y / areaSize.y * vh) - h;
    out[2] = w;
    out[3] = h;
}
