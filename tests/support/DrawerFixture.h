#pragma once
// A drawer in a real GL context, one area unit per window pixel: a 320 x 180
// window showing a 320 x 180 area, with a frame begun. D is GLESDrawer or
// GLImmediateDrawer; a test that changes the drawer before init (injected
// capabilities) overrides prepare().

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "support/GLTestContext.h"

// Draws what a drawer has gathered (the shader drawer's sprite batch) before
// the window is read behind its back; nothing for a drawer that gathers none.
template <class T>
auto drawGathered(T& drawer, int) -> decltype(drawer.flushSprites(), void())
{
    drawer.flushSprites();
}
template <class T>
void drawGathered(T&, long)
{
}

template <class D>
class DrawerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok()) << gl.error();
        settings.drawingAreaWidth = 320;
        settings.drawingAreaHeight = 180;
        settings.drawingAreaMode = KeepRatio;
        prepare();
        drawer.init(320, 180, &settings);
        drawer.beginFrame();
    }

    virtual void prepare() {}

    void expectColour(int x, int y, int r, int g, int b, int tolerance = 2)
    {
        drawGathered(drawer, 0);
        std::array<int, 3> p = gl.pixel(x, y);
        EXPECT_NEAR(p[0], r, tolerance) << "red at " << x << "," << y;
        EXPECT_NEAR(p[1], g, tolerance) << "green at " << x << "," << y;
        EXPECT_NEAR(p[2], b, tolerance) << "blue at " << x << "," << y;
    }

    struct Box
    {
        int x0, y0, x1, y1;  // inclusive-exclusive, window pixels from the top-left
    };

    // Pixels brighter than mid-grey inside and outside a box.
    void countLit(const Box& box, int& inside, int& outside)
    {
        std::vector<unsigned char> rgb;
        drawer.readScreenPixels(rgb);
        inside = outside = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x)
            {
                const unsigned char* p = &rgb[((size_t)(179 - y) * 320 + x) * 3];
                if (p[0] <= 128)
                    continue;
                bool in = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                (in ? inside : outside)++;
            }
    }

    int countLit()
    {
        int inside = 0, outside = 0;
        countLit(Box{0, 0, 0, 0}, inside, outside);
        return outside;
    }

    // A new frame, cleared.
    void clearScreen()
    {
        drawer.endFrame();
        drawer.beginFrame();
    }

    GLTestContext gl{320, 180};
    AppSettings settings;
    D drawer;
};
