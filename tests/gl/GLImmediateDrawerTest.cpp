// What only the fixed-function drawer does, in a real GL context: its batch
// slots draw at once, and it copes with a context that lacks frame buffers,
// multitexture and shaders. What both drawers do is in
// DrawerBothRenderersTest.cpp.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/drawing/GLImmediateDrawer.h"
#include "support/DrawerFixture.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TestPixels.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float red[3] = {1.0f, 0.0f, 0.0f};

class GLImmediateDrawerTest : public DrawerFixture<GLImmediateDrawer>
{
};

// A context that lacks what the fixed-function drawer must not assume.
class GLImmediateDrawerWithout : public GLImmediateDrawerTest
{
protected:
    void prepare() override
    {
        GLImmediateDrawer::Capabilities caps = GLImmediateDrawer::Capabilities::fromContext();
        caps.frameBuffer = false;
        caps.multitexture = false;
        caps.shaders = false;
        caps.blendEquation = false;
        drawer.setCapabilities(caps);
        initLog.reset(new LogCapture);
    }
    std::unique_ptr<LogCapture> initLog; // what init said
};
}

TEST_F(GLImmediateDrawerTest, TheBatchDrawsAtOnceAndCountsNothing)
{
    drawer.loadSingleImage(solid(16, 16, 0, 255, 0), 16, 16, L"green");
    drawer.clearBatch();
    drawer.addImageToBatch(L"green", TwoFloats(200, 100), TwoFloats(1, 1), white, 1.0f);
    // corners: top-left, top-right, bottom-left, bottom-right.
    const TwoFloats corners[4] = {TwoFloats(240, 100), TwoFloats(260, 100), TwoFloats(240, 120), TwoFloats(260, 120)};
    drawer.addImageQuadToBatch(L"green", corners, white, 1.0f);
    EXPECT_EQ(drawer.getBatchSize(), 0);
    expectColour(208, 108, 0, 255, 0);
    expectColour(250, 110, 0, 255, 0);
    expectColour(230, 110, 0, 0, 0);
    drawer.drawBatch();
    EXPECT_EQ(drawer.getBatchSize(), 0);
}

TEST_F(GLImmediateDrawerWithout, FrameBuffersMultitextureAndShaders)
{
    LogCapture log;
    EXPECT_FALSE(drawer.canSupport(FrameBuffer));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: canSupport(FrameBuffer): 0"));
    EXPECT_EQ(drawer.getImageInfo(L"-frame-buffer-image-"), nullptr);

    // Drawing meant for the frame buffer stays on the window, upright.
    drawer.drawToFrameBuffer();
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(20, 20), red, 1.0f);
    expectColour(20, 20, 255, 0, 0);
    expectColour(20, 165, 0, 0, 0);
    drawer.drawToScreen();

    // Plain texture coordinates still texture the sprites.
    drawer.loadSingleImage(solid(16, 16, 0, 0, 255), 16, 16, L"blue");
    drawer.drawImage(L"blue", TwoFloats(100, 100), TwoFloats(1, 1), white, 1.0f);
    drawer.drawLine(L"", TwoFloats(200, 20), TwoFloats(200, 120), white, 1.0f);
    expectColour(108, 108, 0, 0, 255);
    expectColour(200, 70, 255, 255, 255, 8);

    EXPECT_FALSE(drawer.loadShader(L"void main() {}\n", L"void main() {}\n", L"any"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: System does not support shaders. Shader any not loaded."));
    drawer.useShader(L"any");
    drawer.setBlendMode(1);  // no glBlendEquation to call
    drawer.drawImage(L"blue", TwoFloats(150, 100), TwoFloats(1, 1), white, 1.0f);
    expectColour(158, 108, 0, 0, 255);
}

TEST_F(GLImmediateDrawerWithout, FrameBuffersIsSaidOnceInTheLogAtInit)
{
    EXPECT_EQ(initLog->count(L"GLImmediateDrawer: No frame buffer support (EXT_framebuffer_object missing); drawing "
                             L"meant for the frame buffer goes to the window."),
              1);
    EXPECT_FALSE(initLog->contains(L"GLImmediateDrawer: Frame buffer initialised."));
}
