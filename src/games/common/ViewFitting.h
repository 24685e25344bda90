#pragma once
// The camera of the worlds larger than the screen: a world rectangle that
// eases towards the box round every piece (or glides to a target), and the
// fitting of that rectangle to the drawing area. The fitted view never shows
// less than one drawing area, keeps the area's proportions and stays centred
// on the rectangle; it is set on the drawer with a scale and then a
// translation, and undone before the screen-space texts.

#include <vector>

#include "Zolkit/TwoFloats.h"

class Drawer;

class ViewFitting
{
public:
    // Room left round the pieces, and the share of the way the camera
    // moves per update.
    static constexpr float margin = 128.0f;
    static constexpr float ease = 0.05f;
    // A gliding corner closer than this to its target stays put.
    static constexpr float glideRest = 0.5f;

    // The part of the world on screen: its top-left corner, its size (of the
    // drawing area's proportions) and the zoom, 1 or below.
    struct View
    {
        TwoFloats origin;
        TwoFloats size;
        float scale = 1.0f;

        // Strictly inside the view widened by margin on every side.
        bool contains(const TwoFloats& point, float widenedBy = 0.0f) const;
        // The point held inside the view, inset on every side (the upper
        // bound first).
        TwoFloats clampInside(const TwoFloats& point, float inset) const;
    };

    // One drawing area centred on the world origin; the target empty.
    explicit ViewFitting(const TwoFloats& areaSize);

    // Eases the camera towards the box round the pieces, widened by the
    // margin. The box starts from the first piece, so pieces anywhere in
    // the world are all taken in; without pieces nothing moves.
    void follow(const std::vector<TwoFloats>& pieces);
    // The glide's target: one drawing area centred on a point.
    void aimAt(const TwoFloats& centre, const TwoFloats& areaSize);
    // Each corner, top-left then bottom-right, moves towards the target's
    // corner while it is farther than glideRest from it.
    void glide();

    // The camera rectangle fitted to a drawing area of this size.
    View fit(const TwoFloats& areaSize) const;
    // Draws world points at (p - origin) x scale from here on.
    static void apply(Drawer& drawer, const View& view);
    // Back to drawing-area units.
    static void undo(Drawer& drawer, const View& view);

    // The camera rectangle and the glide's target, in world units.
    TwoFloats topLeft;
    TwoFloats bottomRight;
    TwoFloats targetTopLeft;
    TwoFloats targetBottomRight;
};
