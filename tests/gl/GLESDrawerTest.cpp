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
const float halfPi = 1.57079637f;

class GLESDrawerTest : public GLESDrawerFixture
{
};
}

TEST(GLESDrawerSetUp, SizesBeforeInitSupportAndFeatureAnswers)
{
    GLTestContext gl(320, 180);
    ASSERT_TRUE(gl.ok()) << gl.error();
    GLESDrawer drawer;
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 720));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(1280, 720));
    EXPECT_TRUE(GLESDrawer::isSupported());

    LogCapture log;
    EXPECT_TRUE(drawer.canSupport(Shaders));
    EXPECT_TRUE(drawer.canSupport(FrameBuffer));
    EXPECT_TRUE(drawer.canSupport(VertexArrayObjects));
    EXPECT_TRUE(log.contains(L"GLESDrawer: canSupport(FrameBuffer): 1"));
    log.clear();
    EXPECT_FALSE(drawer.canSupport((DrawerFeature)3));
    EXPECT_TRUE(log.messages().empty());

    AppSettings settings;
    settings.drawingAreaMode = AdaptHeight;
    drawer.init(320, 240, &settings);
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 960));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(320, 240));
    EXPECT_EQ(drawer.getCurrentShaderName(), L"-default-shader-");
    ASSERT_NE(drawer.getImageInfo(L"-default-line-"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"-default-line-")->width, 8.0f);
    ASSERT_NE(drawer.getImageInfo(L"-frame-buffer-image-"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"-frame-buffer-image-")->height, 960.0f);
    std::vector<unsigned char> pixels;
    drawer.readScreenPixels(pixels);
    EXPECT_EQ(pixels.size(), 320u * 240u * 3u);
}

TEST_F(GLESDrawerTest, HalfWhiteRectangleOverBlackIsPremultiplied)
{
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(100, 50), white, 0.5f);
    std::array<int, 3> p = gl.pixel(50, 30);
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_NEAR(p[2], 128, 1);
    expectColour(5, 5, 0, 0, 0);
    expectColour(115, 30, 0, 0, 0);

    // A top-to-bottom gradient: red at the top edge, blue at the bottom.
    const float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
    drawer.fillRectGradient(TwoFloats(200, 0), TwoFloats(100, 180), red, blue, 1.0f, 1.0f);
    std::array<int, 3> top = gl.pixel(250, 1);
    std::array<int, 3> bottom = gl.pixel(250, 178);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_GT(bottom[2], 240);
    EXPECT_LT(bottom[0], 15);
}

TEST_F(GLESDrawerTest, AtlasSpritesDrawnByNameUprightAndMirrored)
{
    // A 100 x 40 atlas (padded to 128 x 64): sprite "two" at x 0..32 is red on
    // its left half and green on its right, sprite "blue" at x 50..82 is blue.
    unsigned char* pixels = makePixels(100, 40, [](int x, int y) {
        if (y < 32 && x < 16)
            return std::array<unsigned char, 4>{255, 0, 0, 255};
        if (y < 32 && x < 32)
            return std::array<unsigned char, 4>{0, 255, 0, 255};
        if (y < 32 && x >= 50 && x < 82)
            return std::array<unsigned char, 4>{0, 0, 255, 255};
        return std::array<unsigned char, 4>{0, 0, 0, 0};
    });
    static const AtlasImage entries[2] = {AtlasImage(L"two", L"test atlas", 0.0f, 0.0f, 0.32f, 0.8f),
                                          AtlasImage(L"blue", L"test atlas", 0.5f, 0.0f, 0.32f, 0.8f)};
    TextureAtlas atlas(nullptr, 0, 2, entries);
    LogCapture log;
    drawer.loadTextureAtlas(pixels, 100, 40, atlas);
    EXPECT_TRUE(log.contains(L"GLESDrawer: Updated image dimensions: 100x40(image) : 128x64(texture)"));
    EXPECT_TRUE(log.contains(L"GLESDrawer: TextureAtlas image test atlas loaded."));
    ImageInfo* two = drawer.getImageInfo(L"two");
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->width, 32.0f);
    EXPECT_FLOAT_EQ(two->height, 32.0f);
    EXPECT_EQ(two->firstVertex, 0);
    EXPECT_EQ(drawer.getImageInfo(L"blue")->firstVertex, 4);
    EXPECT_EQ(drawer.getImageInfo(L"blue")->texture, two->texture);

    drawer.drawImage(L"two", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    drawer.drawImage(L"two", TwoFloats(110, 10), TwoFloats(-1, 1), white, 1.0f);  // mirrored: 78..110
    drawer.drawImage(L"blue", TwoFloats(150, 10), TwoFloats(2, 2), white, 1.0f);
    expectColour(17, 26, 255, 0, 0);
    expectColour(35, 26, 0, 255, 0);
    expectColour(82, 26, 0, 255, 0);
    expectColour(104, 26, 255, 0, 0);
    expectColour(180, 70, 0, 0, 255);  // scaled 2: 150..214, 10..74
    expectColour(220, 70, 0, 0, 0);
    expectColour(60, 26, 0, 0, 0);

    // Releasing one sprite releases the whole atlas; nothing is drawn any more.
    drawer.releaseImage(L"blue");
    EXPECT_EQ(drawer.getImageInfo(L"two"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"blue"), nullptr);
    gl.clear();
    drawer.drawImage(L"two", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    expectColour(17, 26, 0, 0, 0);
}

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

    // A null buffer is refused and registers nothing.
    drawer.loadSingleImage(nullptr, 16, 16, L"missing");
    EXPECT_TRUE(log.contains(L"GLESDrawer: Could not load image missing No data passed in!"));
    EXPECT_EQ(drawer.getImageInfo(L"missing"), nullptr);
}

TEST_F(GLESDrawerTest, SpriteDrawnAfterAnUploadSamplesItsOwnTexture)
{
    drawer.loadSingleImage(solid(16, 16, 255, 0, 0), 16, 16, L"red");
    drawer.drawImage(L"red", TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    // An upload binds its own texture and then none.
    drawer.loadSingleImage(solid(16, 16, 0, 255, 0), 16, 16, L"green");
    drawer.drawImage(L"red", TwoFloats(40, 0), TwoFloats(1, 1), white, 1.0f);
    expectColour(48, 8, 255, 0, 0);
    // A second load under the same name keeps the first image.
    drawer.loadSingleImage(solid(16, 16, 0, 0, 255), 16, 16, L"red");
    drawer.drawImage(L"red", TwoFloats(80, 0), TwoFloats(1, 1), white, 1.0f);
    expectColour(88, 8, 255, 0, 0);
}

TEST_F(GLESDrawerTest, RotatedSpriteTurnsClockwise)
{
    // Top half red, bottom half green; a quarter turn clockwise about its
    // centre puts red on the right and green on the left.
    unsigned char* pixels = makePixels(32, 32, [](int, int y) {
        return y < 16 ? std::array<unsigned char, 4>{255, 0, 0, 255} : std::array<unsigned char, 4>{0, 255, 0, 255};
    });
    drawer.loadSingleImage(pixels, 32, 32, L"halves");
    drawer.drawImageRotated(L"halves", TwoFloats(100, 50), halfPi, TwoFloats(16, 16), TwoFloats(1, 1), white, 1.0f);
    expectColour(126, 66, 255, 0, 0);
    expectColour(105, 66, 0, 255, 0);
    // And the transform is left as it was: a plain draw is unturned.
    drawer.drawImage(L"halves", TwoFloats(200, 50), TwoFloats(1, 1), white, 1.0f);
    expectColour(216, 55, 255, 0, 0);
    expectColour(216, 77, 0, 255, 0);

    // Drawer::rotate turns later drawing the same way.
    gl.clear();
    drawer.rotate(halfPi, TwoFloats(116, 66));
    drawer.drawImage(L"halves", TwoFloats(100, 50), TwoFloats(1, 1), white, 1.0f);
    expectColour(126, 66, 255, 0, 0);
    expectColour(105, 66, 0, 255, 0);
    drawer.beginFrame();
    drawer.drawImage(L"halves", TwoFloats(100, 50), TwoFloats(1, 1), white, 1.0f);
    expectColour(116, 55, 255, 0, 0);
}

TEST_F(GLESDrawerTest, ConnectedLinesWithAnOddPointCountAndShortLists)
{
    // A line image in the right half of an atlas whose left half is clear:
    // texture coordinates that miss the image sample the clear half.
    unsigned char* pixels = makePixels(16, 8, [](int x, int) {
        return x < 8 ? std::array<unsigned char, 4>{0, 0, 0, 0} : std::array<unsigned char, 4>{255, 255, 255, 255};
    });
    static const AtlasImage entries[1] = {AtlasImage(L"stroke", L"lines", 0.5f, 0.0f, 0.5f, 1.0f)};
    drawer.loadTextureAtlas(pixels, 16, 8, TextureAtlas(nullptr, 0, 1, entries));

    // Three points (odd count), half-width 4: right from (20, 40) to (200, 40),
    // then down to (200, 160). Point 1 takes the downward segment's normal, so
    // the vertical leg is a full-width strip from x 196 to 204.
    std::vector<TwoFloats> points = {TwoFloats(20, 40), TwoFloats(200, 40), TwoFloats(200, 160)};
    std::vector<float> widths = {4, 4, 4};
    std::vector<ColourRGB> colours = {{{1, 1, 1}}, {{1, 1, 1}}, {{1, 1, 1}}};
    std::vector<float> alphas = {1, 1, 1};
    drawer.drawConnectedLines(L"stroke", points, widths, colours, alphas);
    expectColour(200, 100, 255, 255, 255, 8);
    expectColour(198, 155, 255, 255, 255, 8);  // next to the odd last point
    expectColour(25, 40, 255, 255, 255, 8);
    expectColour(100, 60, 0, 0, 0);
    expectColour(215, 100, 0, 0, 0);

    // Alphas shorter than the points: only the first two points are drawn. An
    // unknown line image falls back to "-default-line-".
    gl.clear();
    std::vector<float> twoAlphas = {1, 1};
    drawer.drawConnectedLines(L"no such line", points, widths, colours, twoAlphas);
    expectColour(25, 40, 255, 255, 255, 8);
    expectColour(200, 100, 0, 0, 0);

    // Without any line image nothing is drawn, and nothing breaks.
    drawer.releaseImage(L"-default-line-");
    gl.clear();
    drawer.drawConnectedLines(L"no such line", points, widths, colours, alphas);
    drawer.drawLine(L"no such line", TwoFloats(200, 0), TwoFloats(200, 100), white, 1.0f);
    expectColour(200, 50, 0, 0, 0);
    expectColour(25, 40, 0, 0, 0);
}

TEST_F(GLESDrawerTest, StraightLineIsAsWideAsItsImage)
{
    drawer.drawLine(L"", TwoFloats(50, 20), TwoFloats(50, 120), white, 1.0f);
    expectColour(50, 70, 255, 255, 255, 8);
    expectColour(56, 70, 0, 0, 0);
    expectColour(50, 130, 0, 0, 0);
}

TEST_F(GLESDrawerTest, QuarterDrawingArea)
{
    drawer.setDrawingArea(TwoFloats(0, 0), TwoFloats(160, 90));
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(1000, 1000), white, 1.0f);  // clipped to the quarter
    const float red[3] = {1, 0, 0};
    drawer.fillRect(TwoFloats(80, 45), TwoFloats(80, 45), red, 1.0f);  // its own coordinates
    expectColour(10, 10, 255, 255, 255);
    expectColour(120, 70, 255, 0, 0);
    expectColour(170, 10, 0, 0, 0);
    expectColour(10, 100, 0, 0, 0);
    drawer.resetDrawingArea();
    drawer.fillRect(TwoFloats(300, 160), TwoFloats(20, 20), white, 1.0f);
    expectColour(310, 170, 255, 255, 255);
}

TEST_F(GLESDrawerTest, FrameBufferRoundTripIsUpright)
{
    const float red[3] = {1, 0, 0}, green[3] = {0, 1, 0};
    drawer.drawToFrameBuffer();
    drawer.beginFrame();
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(320, 60), red, 1.0f);
    drawer.fillRect(TwoFloats(0, 60), TwoFloats(320, 120), green, 1.0f);
    drawer.drawToScreen();
    drawer.beginFrame();
    expectColour(100, 30, 0, 0, 0);  // the window was not drawn into
    drawer.drawImage(drawer.getFrameBufferImageName(), TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    expectColour(100, 30, 255, 0, 0);
    expectColour(100, 150, 0, 255, 0);
}

TEST_F(GLESDrawerTest, TiledImageRepeatsAndSubImageTakesItsPart)
{
    // 2 x 2 checker: red, green / green, red.
    unsigned char* pixels = makePixels(2, 2, [](int x, int y) {
        return (x + y) % 2 == 0 ? std::array<unsigned char, 4>{255, 0, 0, 255}
                                : std::array<unsigned char, 4>{0, 255, 0, 255};
    });
    drawer.loadSingleImage(pixels, 2, 2, L"checker");
    // Bound once by a plain draw first, so the repeat wrap must still be set.
    drawer.drawImage(L"checker", TwoFloats(300, 170), TwoFloats(1, 1), white, 1.0f);
    drawer.drawTiledImage(L"checker", TwoFloats(0, 0), TwoFloats(80, 80), TwoFloats(0, 0), TwoFloats(2, 2), white,
                          1.0f);
    // Four repeats of a 2-texel checker over 80 units: 20-unit cells.
    expectColour(10, 10, 255, 0, 0, 30);
    expectColour(30, 10, 0, 255, 0, 30);
    expectColour(50, 10, 255, 0, 0, 30);
    expectColour(70, 10, 0, 255, 0, 30);

    // The right half of a 64 x 32 image (blue | yellow) as a 32 x 32 square.
    unsigned char* halves = makePixels(64, 32, [](int x, int) {
        return x < 32 ? std::array<unsigned char, 4>{0, 0, 255, 255} : std::array<unsigned char, 4>{255, 255, 0, 255};
    });
    drawer.loadSingleImage(halves, 64, 32, L"halves");
    drawer.drawSubImage(L"halves", TwoFloats(100, 100), TwoFloats(0.5f, 0), TwoFloats(0.5f, 1), TwoFloats(1, 1), white,
                        1.0f);
    expectColour(102, 116, 255, 255, 0);
    expectColour(129, 116, 255, 255, 0);
    expectColour(134, 116, 0, 0, 0);
}

TEST_F(GLESDrawerTest, BatchDrawsItsQuadsAndUploadsLaterAdds)
{
    drawer.loadSingleImage(solid(16, 16, 255, 255, 255), 16, 16, L"white");
    drawer.clearBatch();
    drawer.addImageToBatch(L"white", TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    drawer.addImageToBatch(L"white", TwoFloats(40, 0), TwoFloats(1, 1), white, 1.0f);
    drawer.addImageToBatch(L"nothing", TwoFloats(80, 0), TwoFloats(1, 1), white, 1.0f);
    EXPECT_EQ(drawer.getBatchSize(), 4);
    drawer.drawBatch();
    expectColour(8, 8, 255, 255, 255);
    expectColour(48, 8, 255, 255, 255);
    expectColour(28, 8, 0, 0, 0);

    // Added after a draw, without a clear: still drawn.
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(1, 1), white, 0.0f);  // forgets the bound texture
    drawer.addImageToBatch(L"white", TwoFloats(120, 0), TwoFloats(1, 1), white, 1.0f);
    std::vector<TwoFloats> points = {TwoFloats(0, 100), TwoFloats(100, 100), TwoFloats(200, 100), TwoFloats(300, 100)};
    drawer.addConnectedLinesToBatch(L"white", points, {4, 4, 4, 4}, std::vector<ColourRGB>(4, ColourRGB{{1, 1, 1}}),
                                    {1, 1, 1, 1});
    EXPECT_EQ(drawer.getBatchSize(), 14);
    gl.clear();
    drawer.drawBatch();
    expectColour(128, 8, 255, 255, 255);
    expectColour(150, 100, 255, 255, 255);
    drawer.clearBatch();
    EXPECT_EQ(drawer.getBatchSize(), 0);
    gl.clear();
    drawer.drawBatch();
    expectColour(128, 8, 0, 0, 0);
}

TEST_F(GLESDrawerTest, ShaderThatFailsToCompileIsNotRegistered)
{
    LogCapture log;
    bool loaded = drawer.loadShader(L"#version 150\nthis is not glsl;\n", L"#version 150\nvoid main() {}\n", L"broken");
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.contains(L"GLESDrawer: loadShader(); Could not compile Vertex shader broken"));
    EXPECT_TRUE(log.contains(L"Vertex shader infolog for broken"));
    EXPECT_EQ(drawer.findShader(L"broken"), nullptr);
    EXPECT_FALSE(log.contains(L"GLESDrawer: Shader broken loaded."));

    // The default shader is still in use and draws.
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(20, 20), white, 1.0f);
    expectColour(20, 20, 255, 255, 255);
}

TEST_F(GLESDrawerTest, CustomShaderWithAUniform)
{
    // The default interface, with the colour's red replaced by a uniform.
    std::wstring vertex = L"#version 150\nin vec4 zktVertexPosition;\nin vec4 zktVertexColour;\n"
                          L"in vec2 zktBaseTexCoords;\nuniform mat4x4 zktProjectionMatrix;\n"
                          L"uniform mat4x4 zktModelviewMatrix;\nvoid main() {\n"
                          L"gl_Position = zktModelviewMatrix * zktVertexPosition * zktProjectionMatrix; }\n";
    std::wstring fragment = L"#version 150\nuniform vec4 zktColour;\nuniform float zktTextureExists;\n"
                            L"uniform float zktUseVertexColour;\nuniform float redness;\nout vec4 out_FragColor;\n"
                            L"void main() { out_FragColor = vec4(redness, zktColour.g, zktColour.b, 1.0); }\n";
    ASSERT_TRUE(drawer.loadShader(vertex, fragment, L"red"));
    drawer.useShader(L"red");
    drawer.addShaderUniform(L"redness");
    drawer.setShaderUniform(L"redness", 1.0f);
    drawer.setShaderUniform(L"unknown", 0.0f);  // changes nothing
    const float black[3] = {0, 0, 0};
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(20, 20), black, 1.0f);
    expectColour(20, 20, 255, 0, 0);
    drawer.useShader(L"");
    EXPECT_EQ(drawer.getCurrentShaderName(), L"-default-shader-");
    drawer.fillRect(TwoFloats(50, 10), TwoFloats(20, 20), black, 1.0f);
    expectColour(60, 20, 0, 0, 0);

    LogCapture log;
    drawer.setBlendMode(5);
    EXPECT_TRUE(log.contains(L"GLESDrawer: Could not find custom blend mode: 5"));
    drawer.releaseShader(L"red");
    EXPECT_EQ(drawer.findShader(L"red"), nullptr);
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
    TextureAtlas empty(nullptr, 0, 0, nullptr);
    drawer.loadTextureAtlas(solid(4, 4, 1, 2, 3), 4, 4, empty);
    EXPECT_TRUE(log.contains(L"GLESDrawer: Could not load texture atlas: it has no entries."));

    // Drawing still works afterwards.
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(10, 10), white, 1.0f);
    expectColour(5, 5, 255, 255, 255);
}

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
