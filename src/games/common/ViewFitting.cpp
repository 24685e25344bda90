/*
 * Runs the camera rectangle of the large worlds. follow and glide move its two corners a fixed
 * share of the remaining way each update. fit turns the rectangle into a view of the drawing
 * area's proportions, and apply and undo set that view on the drawer and take it off. The same
 * View must go to apply and to undo so that the two transforms cancel.
 */
#include "src/games/common/ViewFitting.h"

#include <cmath>

#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/ArenaClamp.h"

namespace
{
// Linear interpolation: share 0 keeps from and 1 reaches to. With the 0.05 ease, a gap of 100
// closes by 5 in one update.
float easeTowards(float from, float to, float share)
{
    return from + (to - from) * share;
}

TwoFloats easeTowards(const TwoFloats& from, const TwoFloats& to, float share)
{
    return TwoFloats(easeTowards(from.x, to.x, share), easeTowards(from.y, to.y, share));
}
}

bool ViewFitting::View::contains(const TwoFloats& point, float widenedBy) const
{
    return origin.x - widenedBy < point.x && point.x < origin.x + size.x + widenedBy && origin.y - widenedBy < point.y &&
           point.y < origin.y + size.y + widenedBy;
}

TwoFloats ViewFitting::View::clampInside(const TwoFloats& point, float inset) const
{
    return TwoFloats(clampUpperFirst(point.x, origin.x + inset, origin.x + size.x - inset),
                     clampUpperFirst(point.y, origin.y + inset, origin.y + size.y - inset));
}

ViewFitting::ViewFitting(const TwoFloats& areaSize)
    : topLeft(-areaSize.x / 2.0f, -areaSize.y / 2.0f), bottomRight(areaSize.x / 2.0f, areaSize.y / 2.0f)
{
}

void ViewFitting::follow(const std::vector<TwoFloats>& pieces)
{
    if (pieces.empty())
        return;
    TwoFloats low = pieces.front();
    TwoFloats high = pieces.front();
    for (const TwoFloats& p : pieces)
    {
        if (p.x < low.x)
            low.x = p.x;
        if (p.y < low.y)
            low.y = p.y;
        if (p.x > high.x)
            high.x = p.x;
        if (p.y > high.y)
            high.y = p.y;
    }
    // Each corner closes 5 percent of its gap. A piece that jumps 200 past the box moves that
    // corner by only 10 at once, so the camera lags rather than snapping.
    topLeft = easeTowards(topLeft, TwoFloats(low.x - margin, low.y - margin), ease);
    bottomRight = easeTowards(bottomRight, TwoFloats(high.x + margin, high.y + margin), ease);
}

void ViewFitting::aimAt(const TwoFloats& centre, const TwoFloats& areaSize)
{
    targetTopLeft = TwoFloats(centre.x - areaSize.x / 2.0f, centre.y - areaSize.y / 2.0f);
    targetBottomRight = TwoFloats(centre.x + areaSize.x / 2.0f, centre.y + areaSize.y / 2.0f);
}

void ViewFitting::glide()
{
    TwoFloats* corners[2] = {&topLeft, &bottomRight};
    const TwoFloats* targets[2] = {&targetTopLeft, &targetBottomRight};
    for (int i = 0; i < 2; ++i)
    {
        TwoFloats d = *targets[i] - *corners[i];
        // The easing is geometric and would keep taking ever tinier steps without ever reaching
        // the target; the rest distance stops it.
        if (std::sqrt(d.x * d.x + d.y * d.y) > glideRest)
            *corners[i] = easeTowards(*corners[i], *targets[i], ease);
    }
}

ViewFitting::View ViewFitting::fit(const TwoFloats& areaSize) const
{
    const float w = areaSize.x;
    const float h = areaSize.y;
    float x0 = topLeft.x;
    float y0 = topLeft.y;
    float width = bottomRight.x - topLeft.x;
    float height = bottomRight.y - topLeft.y;
    // Never closer than one drawing area.
    if (width < w)
    {
        // Example: a 600-wide rectangle in an 800-wide area moves x0 left by 100 and becomes 800
        // wide, so its centre is kept.
        x0 -= (w - width) / 2.0f;
        width = w;
    }
    if (height < h)
    {
        y0 -= (h - height) / 2.0f;
        height = h;
    }
    // Then out to the area's proportions, round the same centre. Whatever
    // reads the view afterwards (what is on screen, the edge markers) reads
    // the grown side too.
    const float a = h / w;
    const float v = height / width;
    // a is the area's height per width and v is the rectangle's. a < v means the rectangle is too
    // tall, so it is widened. Example: area 800x600 (a = 0.75) and rectangle 800x900 (v = 1.125)
    // give a width of 1200 and move x0 left by 200.
    if (a < v)
    {
        float widened = height / a;
        x0 -= (widened - width) / 2.0f;
        width = widened;
    }
    else if (a > v)
    {
        // Otherwise the rectangle is too wide and is heightened. Example: 1600x600 in an 800x600
        // area gives a height of 1200 and moves y0 up by 300.
        float heightened = width * a;
        y0 -= (heightened - height) / 2.0f;
        height = heightened;
    }
    View view;
    view.origin = TwoFloats(x0, y0);
    view.size = TwoFloats(width, height);
    // Example: 1200 world units shown on an 800-wide area give a scale of 2/3.
    view.scale = w / width;
    return view;
}

void ViewFitting::apply(Drawer& drawer, const View& view)
{
    drawer.scale(TwoFloats(view.scale, view.scale));
    drawer.translate(TwoFloats(-view.origin.x, -view.origin.y));
}

void ViewFitting::undo(Drawer& drawer, const View& view)
{
    // The reverse of apply: the translation comes off before the scale, each with the opposite
    // value.
    drawer.translate(view.origin);
    drawer.scale(TwoFloats(1.0f / view.scale, 1.0f / view.scale));
}
