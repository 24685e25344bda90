/*
 * Tests the camera. ViewFitting keeps a world rectangle, topLeft to bottomRight, that each follow
 * or glide moves 5 percent toward a target box. follow takes the target from the pieces' bounds
 * grown by 128 each side, while aimAt centres an area-sized target on one point. fit turns the
 * rectangle into a View with the area's proportions round the same centre, and a scale that maps
 * that size onto the area. View tests and clamps points, and apply and undo set and reverse the
 * drawer's transform.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/games/common/ViewFitting.h"
#include "support/RecordingDrawer.h"

namespace
{
const TwoFloats area(1280.0f, 720.0f);

// Follows the same pieces long enough for the camera to come to rest.
ViewFitting settledOn(const std::vector<TwoFloats>& pieces)
{
    ViewFitting camera(area);
    for (int i = 0; i < 2000; ++i)
        camera.follow(pieces);
    return camera;
}

// Where the drawer puts a world point once the view is set.
TwoFloats onScreen(const ViewFitting::View& view, const TwoFloats& world)
{
    return TwoFloats((world.x - view.origin.x) * view.scale, (world.y - view.origin.y) * view.scale);
}
}

TEST(ViewFitting, AFreshCameraShowsOneDrawingAreaRoundTheOrigin)
{
    ViewFitting camera(area);
    ViewFitting::View view = camera.fit(area);
    // A fresh rectangle runs from (-640, -360) to (640, 360).
    EXPECT_EQ(view.origin, TwoFloats(-640.0f, -360.0f));
    EXPECT_EQ(view.size, area);
    EXPECT_EQ(view.scale, 1.0f);
}

TEST(ViewFitting, SettledViewKeepsEveryPieceOnScreenAtTheAreasProportions)
{
    struct Case
    {
        const char* what;
        std::vector<TwoFloats> pieces;
        bool atScaleOne;
    };
    // Below w - 256 across and h - 256 down the view stays one drawing area.
    const Case cases[] = {
        {"close together", {{0, 0}, {100, 50}}, true},
        {"just under the limits", {{-500, -200}, {523, 263}}, true},
        {"one far ahead", {{-128, -168}, {3000, 100}}, false},
        {"far apart downwards", {{0, -2000}, {10, 2000}}, false},
        {"apart both ways", {{-3000, -2000}, {4000, 900}, {0, 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // "just under the limits" spans 1023 across and 463 down. With the 128 margins the box is
        // 1279 by 719, which fits in one area.
        ViewFitting camera = settledOn(c.pieces);
        ViewFitting::View view = camera.fit(area);
        if (c.atScaleOne)
        {
            EXPECT_EQ(view.scale, 1.0f);
            EXPECT_EQ(view.size, area);
        }
        else
        {
            EXPECT_LT(view.scale, 1.0f);
        }
        EXPECT_NEAR(view.size.y / view.size.x, 720.0f / 1280.0f, 1e-5f);
        // The scale is the area width over the view width, and the height is grown or shrunk to
        // match, so the area's ratio holds.
        EXPECT_NEAR(view.scale, 1280.0f / view.size.x, 1e-6f);
        // Centred on the camera rectangle.
        EXPECT_NEAR(view.origin.x + view.size.x / 2, (camera.topLeft.x + camera.bottomRight.x) / 2, 0.01f);
        EXPECT_NEAR(view.origin.y + view.size.y / 2, (camera.topLeft.y + camera.bottomRight.y) / 2, 0.01f);
        // Mapped through the view, each piece lands inside 0 to 1280 across and 0 to 720 down.
        for (const TwoFloats& p : c.pieces)
        {
            TwoFloats s = onScreen(view, p);
            EXPECT_GE(s.x, 0.0f);
            EXPECT_LE(s.x, area.x);
            EXPECT_GE(s.y, 0.0f);
            EXPECT_LE(s.y, area.y);
        }
    }
}

TEST(ViewFitting, TheCameraMovesOneTwentiethOfTheWayPerUpdate)
{
    ViewFitting camera(area);
    // Two pieces at one point give a 256 by 256 target box round it. Each corner moves 5 percent
    // of its gap, so topLeft.x moves from -640 by 0.05 × 1512.
    camera.follow({TwoFloats(1000.0f, 0.0f), TwoFloats(1000.0f, 0.0f)});
    // Target box (872, -128, 1128, 128).
    EXPECT_FLOAT_EQ(camera.topLeft.x, -640.0f + (872.0f + 640.0f) * 0.05f);
    EXPECT_FLOAT_EQ(camera.topLeft.y, -360.0f + (-128.0f + 360.0f) * 0.05f);
    EXPECT_FLOAT_EQ(camera.bottomRight.x, 640.0f + (1128.0f - 640.0f) * 0.05f);
    EXPECT_FLOAT_EQ(camera.bottomRight.y, 360.0f + (128.0f - 360.0f) * 0.05f);

    // Without pieces nothing moves.
    ViewFitting still(area);
    // With no pieces there is no target, and the rectangle stays.
    still.follow({});
    EXPECT_EQ(still.topLeft, TwoFloats(-640.0f, -360.0f));
    EXPECT_EQ(still.bottomRight, TwoFloats(640.0f, 360.0f));
}

TEST(ViewFitting, PiecesBeyondTenThousandAreStillTakenIn)
{
    // Every piece beyond 10000 on one side, as in an open world: the box is
    // theirs, not one stretched back to a fixed bound.
    const std::vector<TwoFloats> far = {{20000.0f, -15000.0f}, {20400.0f, -14800.0f}};
    ViewFitting camera = settledOn(far);
    // Each corner settles within half a unit of the bounds grown by 128.
    EXPECT_NEAR(camera.topLeft.x, 20000.0f - 128.0f, 0.5f);
    EXPECT_NEAR(camera.topLeft.y, -15000.0f - 128.0f, 0.5f);
    EXPECT_NEAR(camera.bottomRight.x, 20400.0f + 128.0f, 0.5f);
    EXPECT_NEAR(camera.bottomRight.y, -14800.0f + 128.0f, 0.5f);
    ViewFitting::View view = camera.fit(area);
    // The box is 656 by 456, under one area, so the scale stays 1.
    EXPECT_EQ(view.scale, 1.0f); // they are close together
    for (const TwoFloats& p : far)
        EXPECT_TRUE(view.contains(p)) << p.x << ", " << p.y;
}

TEST(ViewFitting, AHeightenedViewReportsItsGrownHeight)
{
    ViewFitting camera(area);
    camera.topLeft = TwoFloats(-1280.0f, -360.0f);
    camera.bottomRight = TwoFloats(1280.0f, 360.0f); // twice as wide as the area, one area high
    ViewFitting::View view = camera.fit(area);
    // The width ratio 2560 / 1280 gives scale 0.5. The height grows from 720 to 1440 round centre
    // 0, so the top moves to -720 and the bottom to 720.
    EXPECT_EQ(view.scale, 0.5f);
    EXPECT_EQ(view.origin, TwoFloats(-1280.0f, -720.0f));
    EXPECT_EQ(view.size, TwoFloats(2560.0f, 1440.0f));

    // A point low in the grown part is on screen, and a point far below is
    // held on the true bottom edge, which the drawer puts at the area's
    // bottom.
    EXPECT_TRUE(view.contains(TwoFloats(0.0f, 600.0f)));
    EXPECT_FALSE(view.contains(TwoFloats(0.0f, 900.0f)));
    // The point is held 24 inside the grown bottom edge at 720, which maps to screen y (720 + 720)
    // × 0.5 = 720.
    TwoFloats held = view.clampInside(TwoFloats(0.0f, 5000.0f), 24.0f);
    EXPECT_EQ(held, TwoFloats(0.0f, 720.0f - 24.0f));
    EXPECT_EQ(onScreen(view, TwoFloats(held.x, held.y + 24.0f)).y, 720.0f);
}

TEST(ViewFitting, AWidenedViewGrowsAcrossRoundTheSameCentre)
{
    ViewFitting camera(area);
    camera.topLeft = TwoFloats(-640.0f, -720.0f);
    camera.bottomRight = TwoFloats(640.0f, 720.0f); // one area wide, twice as high
    ViewFitting::View view = camera.fit(area);
    // Here the height ratio 1440 / 720 sets scale 0.5, and the width grows to 2560 round centre 0.
    EXPECT_EQ(view.scale, 0.5f);
    EXPECT_EQ(view.origin, TwoFloats(-1280.0f, -720.0f));
    EXPECT_EQ(view.size, TwoFloats(2560.0f, 1440.0f));
}

TEST(ViewFitting, ContainsIsStrictAndWidens)
{
    ViewFitting::View view;
    view.origin = TwoFloats(0.0f, 0.0f);
    view.size = TwoFloats(100.0f, 50.0f);
    struct Case { TwoFloats p; float widen; bool inside; };
    // Edges count as outside. Widening by 40 opens the range to (-40, 140) across and (-40, 90)
    // down.
    const Case cases[] = {
        {{50, 25}, 0, true},   {{0, 25}, 0, false},  {{100, 25}, 0, false}, {{50, 50}, 0, false},
        {{-39, 25}, 40, true}, {{-40, 25}, 40, false}, {{50, 89}, 40, true}, {{139.5f, -39.5f}, 40, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.contains(c.p, c.widen), c.inside) << c.p.x << ", " << c.p.y << " widened by " << c.widen;
    // clampInside keeps 24 from each edge, so x -500 becomes 24 and y 500 becomes 50 - 24 = 26.
    EXPECT_EQ(view.clampInside(TwoFloats(-500.0f, 500.0f), 24.0f), TwoFloats(24.0f, 26.0f));
}

TEST(ViewFitting, GlideMovesEachCornerUntilItIsWithinHalfAUnit)
{
    ViewFitting camera(area);
    // aimAt sets an area-sized target round the point: 10000 ± 640 across and 100 ± 360 down.
    camera.aimAt(TwoFloats(10000.0f, 100.0f), area);
    EXPECT_EQ(camera.targetTopLeft, TwoFloats(9360.0f, -260.0f));
    EXPECT_EQ(camera.targetBottomRight, TwoFloats(10640.0f, 460.0f));

    camera.glide();
    EXPECT_FLOAT_EQ(camera.topLeft.x, -640.0f + (9360.0f + 640.0f) * 0.05f);
    for (int i = 0; i < 1000; ++i)
        camera.glide();
    TwoFloats rest = camera.topLeft;
    TwoFloats d = camera.targetTopLeft - rest;
    // A squared distance of 0.25 is the half-unit rest threshold.
    EXPECT_LE(d.x * d.x + d.y * d.y, 0.25f);
    camera.glide();
    EXPECT_EQ(camera.topLeft, rest); // a corner at rest stays put

    // A corner already within half a unit does not move at all.
    ViewFitting near(area);
    // This corner is about 0.42 from its target, under half a unit, so it stays; bottomRight is 60
    // away and moves 3.
    near.targetTopLeft = TwoFloats(-640.3f, -360.3f);
    near.targetBottomRight = TwoFloats(700.0f, 360.0f);
    near.glide();
    EXPECT_EQ(near.topLeft, TwoFloats(-640.0f, -360.0f));
    EXPECT_FLOAT_EQ(near.bottomRight.x, 640.0f + 60.0f * 0.05f);
}

TEST(ViewFitting, AppliedAsScaleThenTranslationAndUndoneInReverse)
{
    ViewFitting::View view;
    view.origin = TwoFloats(-300.0f, 40.0f);
    view.size = TwoFloats(2560.0f, 1440.0f);
    view.scale = 0.5f;
    RecordingDrawer drawer;
    ViewFitting::apply(drawer, view);
    ViewFitting::undo(drawer, view);
    // apply scales by the view scale and then translates by minus the origin. undo translates back
    // and then scales by 1 / scale (2 here), in reverse order.
    ASSERT_EQ(drawer.calls.size(), 4u);
    EXPECT_EQ(drawer.calls[0].slot, "scale");
    EXPECT_EQ(drawer.calls[0].positions[0], TwoFloats(0.5f, 0.5f));
    EXPECT_EQ(drawer.calls[1].slot, "translate");
    EXPECT_EQ(drawer.calls[1].positions[0], TwoFloats(300.0f, -40.0f));
    EXPECT_EQ(drawer.calls[2].slot, "translate");
    EXPECT_EQ(drawer.calls[2].positions[0], TwoFloats(-300.0f, 40.0f));
    EXPECT_EQ(drawer.calls[3].slot, "scale");
    EXPECT_EQ(drawer.calls[3].positions[0], TwoFloats(2.0f, 2.0f));
}
