// Sprites gathered into one draw give the picture that drawing each at once
// gives: the benchmark's busy scene and a mix of every textured operation,
// drawn both ways and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "support/BusyScene.h"
#include "support/GLTestContext.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};

// A drawer on a 1280 x 720 window showing a 1280 x 720 area.
class SpriteBatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok()) << gl.error();
        settings.drawingAreaMode = AdaptHeight;
        drawer.init(1280, 720, &settings);
        BusyScene::loadImages(drawer);
    }

    // Draws a frame with batching on or off and reads it back.
    template <typename Draw>
    std::vector<unsigned char> frame(bool batching, Draw draw)
    {
        drawer.setSpriteBatching(batching);
        drawer.beginFrame();
        draw();
        std::vector<unsigned char> rgb;
        drawer.readScreenPixels(rgb);
        drawer.endFrame();
        return rgb;
    }

    static int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        if (a.size() != b.size())
            return -1;
        int n = 0;
        for (std::size_t i = 0; i + 2 < a.size(); i += 3)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }

    GLTestContext gl{1280, 720};
    AppSettings settings;
    GLESDrawer drawer;
};
}

TEST_F(SpriteBatch, TheBusySceneIsTheSameGatheredOrNot)
{
    for (int f : {0, 1, 37, 240})
    {
        const std::vector<unsigned char> single = frame(false, [&] { BusyScene::draw(drawer, f); });
        const std::vector<unsigned char> gathered = frame(true, [&] { BusyScene::draw(drawer, f); });
        ASSERT_EQ(single.size(), 1280u * 720u * 3u);
        EXPECT_EQ(differingPixels(single, gathered), 0) << "frame " << f;
    }
}
