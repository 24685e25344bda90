#pragma once
// The arithmetic of thick polylines both drawers share: how many points the
// per-point lists can serve, the normal of a segment, the normal each point is
// offset along, and the texture rows a line image is sampled at.

#include <cstddef>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/ImageInfo.h"

class LineGeometry
{
public:
    // The shortest of the per-point lists sets how many points can be drawn.
    static std::size_t usablePoints(const std::vector<TwoFloats>& points, const std::vector<float>& widths,
                                    const std::vector<ColourRGB>& colours, const std::vector<float>& alphas);

    // (d.y, -d.x) / |d| for d = to - from; (0, 0) for a segment of no length.
    static TwoFloats normal(const TwoFloats& from, const TwoFloats& to);

    // Normal used at point i of n: its outgoing segment's, the last point the
    // last segment's. Needs n >= 2.
    static TwoFloats pointNormal(const std::vector<TwoFloats>& points, std::size_t i, std::size_t n);

    // Texture rows of a line image: N one source row in from the top, O one
    // row in from the bottom (half a row for an image under 2 pixels high).
    static void textureRows(const ImageInfo& image, float& rowN, float& rowO);
};
