/*
 * Helpers for drawing lines: how many points carry a full set of attributes, segment normals, and
 * the texture rows a line image samples.
 */
#include "Zolkit/drawing/LineGeometry.h"

#include <algorithm>
#include <cmath>

std::size_t LineGeometry::usablePoints(const std::vector<TwoFloats>& points, const std::vector<float>& widths,
                                       const std::vector<ColourRGB>& colours, const std::vector<float>& alphas)
{
    // Points beyond the shortest of the four lists are ignored.
    return std::min(std::min(points.size(), widths.size()), std::min(colours.size(), alphas.size()));
}

TwoFloats LineGeometry::normal(const TwoFloats& from, const TwoFloats& to)
{
    TwoFloats d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length == 0.0f)
        return TwoFloats(0.0f, 0.0f);
    // The unit direction turned a quarter: from (0,0) to (2,0) gives (0,-1); a zero-length segment
    // gives (0,0).
    return TwoFloats(d.y / length, -d.x / length);
}

TwoFloats LineGeometry::pointNormal(const std::vector<TwoFloats>& points, std::size_t i, std::size_t n)
{
    if (i + 1 < n)
        return normal(points[i], points[i + 1]);
    // The last point takes its last segment's normal, so n must be at least 2.
    return normal(points[n - 2], points[n - 1]);
}

void LineGeometry::textureRows(const ImageInfo& image, float& rowN, float& rowO)
{
    float a = image.height > 0.0f ? image.vSize / image.height : 0.0f;
    // a is one pixel's height in v, halved below two pixels: for a height of 1, both rows then
    // meet at the image's middle.
    if (image.height < 2.0f)
        a *= 0.5f;
    rowN = image.v + a;
    rowO = image.v + image.vSize - a;
}
