// Sprites gathered into one draw give the picture that drawing each at once
// gives: the benchmark's busy scene and a mix of every textured operation
// among state changes, drawn both ways and read back. (The end-to-end test
// does the same for every screen it looks at.)

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/drawing/CustomBlendMode.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/drawing/TextLayout.h"
#include "support/BusyScene.h"
#include "support/GLTestContext.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};

// The blending the drawer starts with.
class Premultiplied : public CustomBlendMode
{
public:
    void apply() override { glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }
};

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

TEST_F(SpriteBatch, EveryTexturedOperationAmongStateChangesIsTheSameGatheredOrNot)
{
    drawer.loadFont(L"LeagueGothic-Regular", 64.0f, L"TestFont");
    ASSERT_NE(drawer.getImageInfo(L"TestFontA"), nullptr);
    const float red[3] = {1.0f, 0.1f, 0.2f};
    const float blue[3] = {0.1f, 0.3f, 1.0f};
    TextLayout cached;
    Premultiplied premultiplied;
    drawer.addCustomBlendMode(7, &premultiplied);
    auto scene = [&] {
        drawer.fillRect(TwoFloats(0, 0), TwoFloats(1280, 720), white, 1.0f);
        drawer.drawImage(L"ring", TwoFloats(10, 10), TwoFloats(1.3f, 0.7f), red, 0.8f);
        drawer.drawSubImage(L"ring", TwoFloats(200, 10), TwoFloats(0.25f, 0.5f), TwoFloats(0.5f, 0.5f),
                            TwoFloats(2, 2), blue, 0.6f);
        drawer.drawImage(L"piece", TwoFloats(300, 40), TwoFloats(1, 1), red, 1.0f); // another texture
        drawer.drawTiledImage(L"particle", TwoFloats(400, 10), TwoFloats(200, 100), TwoFloats(0.1f, 0.2f),
                              TwoFloats(3.5f, 2.25f), blue, 0.9f);
        drawer.drawImage(L"particle", TwoFloats(650, 10), TwoFloats(1, 1), red, 0.3f); // wraps as the tile left it
        drawer.drawText(L"Kelvara 1.02 ~ gathered", L"TestFont", cached, TwoFloats(40, 200), 1200, 0, 1.0f, blue,
                        0.75f);
        drawer.drawTextDirect(L"direct text, 543!", L"TestFont", TwoFloats(40, 300), 1200, 1, 1.5f, red, 1.0f);
        drawer.translate(TwoFloats(30.5f, 12.25f));
        drawer.rotate(0.7f, TwoFloats(640, 500));
        drawer.drawImageRotated(L"ring", TwoFloats(600, 450), -1.1f, TwoFloats(64, 64), TwoFloats(0.9f, 1.2f), red,
                                0.5f);
        drawer.drawText(L"turned", L"TestFont", cached, TwoFloats(500, 400), 1200, 0, 1.0f, red, 1.0f);
        drawer.setDrawingArea(TwoFloats(800, 360), TwoFloats(480, 360));
        drawer.drawImage(L"piece", TwoFloats(5, 5), TwoFloats(2, 2), blue, 0.7f);
        drawer.resetDrawingArea();
        drawer.drawImage(L"piece", TwoFloats(900, 100), TwoFloats(1, 1), blue, 1.0f);
        drawer.drawToFrameBuffer();
        drawer.beginFrame(); // clears the frame buffer, after the sprites before it
        drawer.drawImage(L"particle", TwoFloats(100, 100), TwoFloats(3, 3), red, 1.0f);
        drawer.drawToScreen();
        drawer.drawImage(drawer.getFrameBufferImageName(), TwoFloats(0, 400), TwoFloats(0.25f, 0.25f), white, 1.0f);
        drawer.setBlendMode(1);
        drawer.drawImage(L"ring", TwoFloats(1000, 500), TwoFloats(1, 1), blue, 0.9f);
        drawer.setBlendMode(0);
        drawer.drawImage(L"ring", TwoFloats(1050, 520), TwoFloats(1, 1), red, 0.9f);
        drawer.setBlendMode(7); // the drawer's own premultiplied blending again, for the next frame
    };
    const std::vector<unsigned char> single = frame(false, scene);
    const std::vector<unsigned char> gathered = frame(true, scene);
    EXPECT_EQ(differingPixels(single, gathered), 0);
    // Something of each part shows: not a blank both ways.
    int coloured = 0;
    for (std::size_t i = 0; i + 2 < single.size(); i += 3)
        coloured += single[i] != single[i + 1] || single[i + 1] != single[i + 2];
    EXPECT_GT(coloured, 20000);
}
