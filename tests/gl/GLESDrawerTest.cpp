/*
 * Checks the shader drawer against a real GL context, using the `drawer` and `gl` members and
 * pixel helpers that GLESDrawerFixture and the support headers provide. Each test loads images or
 * settings, draws, then reads pixels or the GL viewport back. LogCapture records the drawer's
 * messages so that refusals and releases can be checked by their wording. The last test builds its
 * own context and drawer so that it can pick the window size and check how the viewport is
 * letterboxed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <GL/glew.h>

#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/AppSettings.h"
#include "support/GLESDrawerFixture.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TestPixels.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};

class GLESDrawerTest : public GLESDrawerFixture
{
};
}

// A second release of the same name logs that it is not found. Drawing the released name
// afterwards leaves the cleared pixel black.
TEST_F(GLESDrawerTest, ReleasedSingleImageIsNoLongerDrawn)
{
    drawer.loadSingleImage(solid(16, 16, 255, 255, 0), 16, 16, L"yellow");
    drawer.drawImage(L"yellow", TwoFloats(20, 20), TwoFloats(1, 1), white, 1.0f);
    expectColour(28, 28, 255, 255, 0);
    LogCapture log;
    drawer.releaseImage(L"yellow");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Image yellow released."));
    drawer.releaseImage(L"yellow");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Could not find image yellow to release."));
    gl.clear();
    drawer.drawImage(L"yellow", TwoFloats(20, 20), TwoFloats(1, 1), white, 1.0f);
    expectColour(28, 28, 0, 0, 0);
}

TEST_F(GLESDrawerTest, BatchDrawsItsQuadsAndUploadsLaterAdds)
{
    drawer.loadSingleImage(solid(16, 16, 255, 255, 255), 16, 16, L"white");
    drawer.clearBatch();
    drawer.addImageToBatch(L"white", TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    drawer.addImageToBatch(L"white", TwoFloats(40, 0), TwoFloats(1, 1), white, 1.0f);
    // The batch size of 4 after two valid quads means each quad counts 2, so the unknown name
    // "nothing" adds none.
    drawer.addImageToBatch(L"nothing", TwoFloats(80, 0), TwoFloats(1, 1), white, 1.0f);
    EXPECT_EQ(drawer.getBatchSize(), 4);
    drawer.drawBatch();
    expectColour(8, 8, 255, 255, 255);
    expectColour(48, 8, 255, 255, 255);
    // x = 28 falls in the gap between the first quad, which ends at 16, and the second, which
    // starts at 40.
    expectColour(28, 8, 0, 0, 0);

    // Added after a draw, without a clear: still drawn.
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(1, 1), white, 0.0f);  // forgets the bound texture
    drawer.addImageToBatch(L"white", TwoFloats(120, 0), TwoFloats(1, 1), white, 1.0f);
    std::vector<TwoFloats> points = {TwoFloats(0, 100), TwoFloats(100, 100), TwoFloats(200, 100), TwoFloats(300, 100)};
    drawer.addConnectedLinesToBatch(L"white", points, {4, 4, 4, 4}, std::vector<ColourRGB>(4, ColourRGB{{1, 1, 1}}),
                                    {1, 1, 1, 1});
    // The count grows from 4 to 14: 2 for the new quad and 8 for the four connected points.
    EXPECT_EQ(drawer.getBatchSize(), 14);
    gl.clear();
    drawer.drawBatch();
    expectColour(128, 8, 255, 255, 255);
    // x = 150 lies on the segment from (100, 100) to (200, 100).
    expectColour(150, 100, 255, 255, 255);
    drawer.clearBatch();
    EXPECT_EQ(drawer.getBatchSize(), 0);
    gl.clear();
    drawer.drawBatch();
    // After clearBatch, drawing the empty batch draws nothing.
    expectColour(128, 8, 0, 0, 0);
}

TEST_F(GLESDrawerTest, OversizedImagesAndEmptyAtlasesAreRefused)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    LogCapture log;
    // One pixel wider than the limit pads to twice the limit.
    int width = maxSize + 1;
    drawer.loadSingleImage(solid(width, 1, 255, 255, 255), width, 1, L"wide");
    EXPECT_EQ(drawer.getImageInfo(L"wide"), nullptr);
    bool refused = false;
    for (const std::wstring& m : log.messages())
        refused = refused || m.find(L"GLESDrawer: Could not load image wide: a texture of") == 0;
    EXPECT_TRUE(refused);

    log.clear();
    // An atlas with no entries is refused whatever pixels come with it.
    TextureAtlas empty(nullptr, 0, 0, nullptr);
    drawer.loadTextureAtlas(solid(4, 4, 1, 2, 3), 4, 4, empty);
    EXPECT_TRUE(log.contains(L"GLESDrawer: Could not load texture atlas: it has no entries."));

    // Drawing still works afterwards.
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(10, 10), white, 1.0f);
    expectColour(5, 5, 255, 255, 255);
}

// A 1024 x 768 window with 1280 x 720 settings keeps the ratio: the height is 1024 * 720 / 1280 =
// 576 and the offset is (768 - 576) / 2 = 96. The 640 x 360 sub-area is half of the settings'
// area, so it maps to 512 x 288. Its top-left origin sits at GL's bottom-up y = 96 + 576 - 288 =
// 384.
TEST(GLESDrawerArea, SubAreaOfALetterboxedViewport)
{
    GLTestContext gl(1024, 768);
    ASSERT_TRUE(gl.ok()) << gl.error();
    AppSettings settings;  // 1280 x 720, KeepRatio
    GLESDrawer drawer;
    LogCapture log;
    drawer.init(1024, 768, &settings);
    EXPECT_TRUE(log.contains(L"GLESDrawer: KeepRatio; setting viewport to: 0x96 : 1024x576"));
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 0);
    EXPECT_EQ(vp[1], 96);
    EXPECT_EQ(vp[2], 1024);
    EXPECT_EQ(vp[3], 576);
    drawer.setDrawingArea(TwoFloats(0, 0), TwoFloats(640, 360));
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 0);
    EXPECT_EQ(vp[1], 384);
    EXPECT_EQ(vp[2], 512);
    EXPECT_EQ(vp[3], 288);
    drawer.resetDrawingArea();
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[1], 96);
    EXPECT_EQ(vp[3], 576);
}
