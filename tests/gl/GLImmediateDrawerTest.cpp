// The fixed-function drawer in a real GL context: what it draws, read back.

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
const float green[3] = {0.0f, 1.0f, 0.0f};
const float blue[3] = {0.0f, 0.0f, 1.0f};
const float halfPi = 1.57079637f;

class GLImmediateDrawerTest : public DrawerFixture<GLImmediateDrawer>
{
protected:
    // Points along y = 40 with half-width 4, white.
    void drawStraightLine(const std::vector<TwoFloats>& points, std::size_t alphaCount)
    {
        std::vector<float> widths(points.size(), 4.0f);
        std::vector<ColourRGB> colours(points.size(), ColourRGB{{1, 1, 1}});
        std::vector<float> alphas(alphaCount, 1.0f);
        drawer.drawConnectedLines(L"", points, widths, colours, alphas);
    }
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

TEST(GLImmediateDrawerSetUp, SizesFeatureAnswersAndTheRegisteredImages)
{
    GLTestContext gl(320, 240);
    ASSERT_TRUE(gl.ok()) << gl.error();
    GLImmediateDrawer drawer;
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 720));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(1280, 720));

    LogCapture log;
    EXPECT_TRUE(drawer.canSupport(Shaders));
    EXPECT_EQ(drawer.canSupport(FrameBuffer), (bool)GLEW_EXT_framebuffer_object);
    EXPECT_TRUE(drawer.canSupport(VertexArrayObjects));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: canSupport(Shaders): 1"));
    log.clear();
    EXPECT_FALSE(drawer.canSupport((DrawerFeature)3));
    EXPECT_TRUE(log.messages().empty());

    AppSettings settings;
    settings.drawingAreaMode = AdaptHeight;
    drawer.init(320, 240, &settings);
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Window dimensions: 320x240"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Drawing area dimensions: 1280x960"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: GL_TEXTURE_WIDTH = 2048"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Frame buffer initialised."));
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 960));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(320, 240));
    ASSERT_NE(drawer.getImageInfo(L"-default-line-"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"-default-line-")->width, 8.0f);
    // The frame-buffer texture is the area's own size, not padded.
    const ImageInfo* frame = drawer.getImageInfo(drawer.getFrameBufferImageName());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 1280.0f);
    EXPECT_EQ(frame->height, 960.0f);
    EXPECT_EQ(frame->uSize, 1.0f);
    EXPECT_EQ(frame->vSize, 1.0f);
    std::vector<unsigned char> pixels;
    drawer.readScreenPixels(pixels);
    EXPECT_EQ(pixels.size(), 320u * 240u * 3u);
}

TEST_F(GLImmediateDrawerTest, HalfWhiteRectangleOverBlackIsPremultiplied)
{
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(100, 50), white, 0.5f);
    expectColour(50, 30, 128, 128, 128, 1);
    expectColour(5, 5, 0, 0, 0);
    expectColour(115, 30, 0, 0, 0);

    // Red at the top edge, blue at the bottom.
    drawer.fillRectGradient(TwoFloats(200, 0), TwoFloats(100, 180), red, blue, 1.0f, 1.0f);
    std::array<int, 3> top = gl.pixel(250, 1);
    std::array<int, 3> bottom = gl.pixel(250, 178);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_GT(bottom[2], 240);
    EXPECT_LT(bottom[0], 15);
}

TEST_F(GLImmediateDrawerTest, AtlasSpritesDrawnByNameUprightAndMirrored)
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
    LogCapture log;
    drawer.loadTextureAtlas(pixels, 100, 40, TextureAtlas(nullptr, 0, 2, entries));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Updated image dimensions: 100x40(image) : 128x64(texture)"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: TextureAtlas image test atlas loaded."));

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

    // Releasing one sprite releases the atlas; nothing is drawn any more.
    drawer.releaseImage(L"blue");
    EXPECT_EQ(drawer.getImageInfo(L"two"), nullptr);
    gl.clear();
    drawer.drawImage(L"two", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    expectColour(17, 26, 0, 0, 0);

    // A null buffer is refused with this drawer's message.
    drawer.loadSingleImage(nullptr, 16, 16, L"missing");
    EXPECT_TRUE(
        log.contains(L"GLImmediateDrawer: loadSingleImage() could not load image << missing No data passed in!"));
    EXPECT_EQ(drawer.getImageInfo(L"missing"), nullptr);
}

TEST_F(GLImmediateDrawerTest, RotatedSpriteTurnsClockwise)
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
    // The transform is left as it was: a plain draw is unturned.
    drawer.drawImage(L"halves", TwoFloats(200, 50), TwoFloats(1, 1), white, 1.0f);
    expectColour(216, 55, 255, 0, 0);
    expectColour(216, 77, 0, 255, 0);

    // Drawer::rotate turns later drawing the same way, until the next frame.
    gl.clear();
    drawer.rotate(halfPi, TwoFloats(116, 66));
    drawer.drawImage(L"halves", TwoFloats(100, 50), TwoFloats(1, 1), white, 1.0f);
    expectColour(126, 66, 255, 0, 0);
    expectColour(105, 66, 0, 255, 0);
    drawer.beginFrame();
    drawer.drawImage(L"halves", TwoFloats(100, 50), TwoFloats(1, 1), white, 1.0f);
    expectColour(116, 55, 255, 0, 0);
}

TEST_F(GLImmediateDrawerTest, AFourPointPolylineLightsOnlyItsMiddleSegment)
{
    const std::vector<TwoFloats> four = {TwoFloats(20, 40), TwoFloats(100, 40), TwoFloats(200, 40),
                                         TwoFloats(300, 40)};
    drawStraightLine(four, 4);
    expectColour(150, 40, 255, 255, 255, 8);
    expectColour(105, 40, 255, 255, 255, 8);
    expectColour(60, 40, 0, 0, 0);
    expectColour(250, 40, 0, 0, 0);
    expectColour(150, 47, 0, 0, 0);  // half-width 4 across

    // Three points draw nothing; four points with three alphas are three.
    gl.clear();
    drawStraightLine({TwoFloats(20, 40), TwoFloats(100, 40), TwoFloats(200, 40)}, 3);
    drawStraightLine(four, 3);
    expectColour(150, 40, 0, 0, 0);
    expectColour(60, 40, 0, 0, 0);
}

TEST_F(GLImmediateDrawerTest, LinesAreEightUnitsWideAndALineOfNoLengthIsSkipped)
{
    drawer.drawLine(L"no such line", TwoFloats(50, 20), TwoFloats(50, 120), white, 1.0f);
    expectColour(50, 70, 255, 255, 255, 8);
    expectColour(56, 70, 0, 0, 0);
    expectColour(50, 130, 0, 0, 0);

    drawer.drawLine(L"", TwoFloats(150, 90), TwoFloats(150, 90), white, 1.0f);
    std::vector<unsigned char> rgb = gl.readAll();
    int lit = 0;
    for (int y = 80; y < 100; ++y)
        for (int x = 140; x < 160; ++x)
            lit += rgb[((size_t)(179 - y) * 320 + x) * 3] > 0;
    EXPECT_EQ(lit, 0);
    // Drawing goes on afterwards.
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(10, 10), white, 1.0f);
    expectColour(5, 5, 255, 255, 255);
}

TEST_F(GLImmediateDrawerTest, TiledImageRepeatsAndSubImageTakesItsPart)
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

TEST_F(GLImmediateDrawerTest, QuarterDrawingAreaAndTheBatchDrawingAtOnce)
{
    drawer.setDrawingArea(TwoFloats(0, 0), TwoFloats(160, 90));
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(1000, 1000), white, 1.0f);  // clipped to the quarter
    drawer.fillRect(TwoFloats(80, 45), TwoFloats(80, 45), red, 1.0f);       // its own coordinates
    expectColour(10, 10, 255, 255, 255);
    expectColour(120, 70, 255, 0, 0);
    expectColour(170, 10, 0, 0, 0);
    expectColour(10, 100, 0, 0, 0);
    drawer.resetDrawingArea();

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

TEST_F(GLImmediateDrawerTest, FrameBufferRoundTripIsUprightAndKeepsTheModelview)
{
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

    // A translation made before switching to the frame buffer still applies
    // inside it.
    drawer.translate(TwoFloats(100, 0));
    drawer.drawToFrameBuffer();
    gl.clear();
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(50, 50), blue, 1.0f);
    drawer.drawToScreen();
    drawer.beginFrame();
    drawer.drawImage(drawer.getFrameBufferImageName(), TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    expectColour(125, 25, 0, 0, 255);
    expectColour(25, 25, 0, 0, 0);
}

TEST_F(GLImmediateDrawerTest, SpriteDrawnAfterAnUploadSamplesItsOwnTexture)
{
    drawer.loadSingleImage(solid(16, 16, 255, 0, 0), 16, 16, L"red");
    drawer.drawImage(L"red", TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    // An upload binds its own texture and then none.
    drawer.loadSingleImage(solid(16, 16, 0, 255, 0), 16, 16, L"green");
    drawer.drawImage(L"red", TwoFloats(40, 0), TwoFloats(1, 1), white, 1.0f);
    expectColour(48, 8, 255, 0, 0);
    // So does a rectangle; the sprite after it is textured again.
    drawer.fillRect(TwoFloats(0, 100), TwoFloats(10, 10), white, 1.0f);
    drawer.drawImage(L"red", TwoFloats(80, 0), TwoFloats(1, 1), white, 1.0f);
    expectColour(88, 8, 255, 0, 0);
}

TEST_F(GLImmediateDrawerTest, CustomShaderSamplesBaseAndFailedShadersAreNotRegistered)
{
    LogCapture log;
    EXPECT_FALSE(drawer.loadShader(L"this is not glsl;\n", L"void main() { gl_FragColor = vec4(1.0); }\n", L"broken"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: loadShader(); Could not compile Vertex shader broken"));
    EXPECT_TRUE(log.contains(L"Vertex shader infolog for broken"));
    EXPECT_FALSE(log.contains(L"GLImmediateDrawer: Shader broken loaded."));
    EXPECT_EQ(drawer.findShader(L"broken"), nullptr);

    // Red from a uniform, green from the texture on unit 0 through "base".
    const std::wstring vertex = L"void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
    const std::wstring fragment = L"uniform sampler2D base;\nuniform float redness;\n"
                                  L"void main() { gl_FragColor = vec4(redness, texture2D(base, gl_TexCoord[0].st).g, "
                                  L"0.0, 1.0); }\n";
    ASSERT_TRUE(drawer.loadShader(vertex, fragment, L"tint"));
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Shader tint loaded."));
    ASSERT_NE(drawer.findShader(L"tint"), nullptr);
    EXPECT_GE(drawer.findShader(L"tint")->baseUniform, 0);

    drawer.loadSingleImage(solid(16, 16, 0, 255, 0), 16, 16, L"green");
    drawer.useShader(L"tint");
    drawer.addShaderUniform(L"redness");
    drawer.setShaderUniform(L"redness", 1.0f);
    drawer.setShaderUniform(L"unknown", 0.0f);  // changes nothing
    drawer.drawImage(L"green", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    expectColour(18, 18, 255, 255, 0);

    // A name never loaded, and the empty name, draw with fixed function.
    drawer.useShader(L"never loaded");
    drawer.drawImage(L"green", TwoFloats(40, 10), TwoFloats(1, 1), white, 1.0f);
    expectColour(48, 18, 0, 255, 0);
    EXPECT_EQ(drawer.findShader(L"never loaded"), nullptr);
    drawer.useShader(L"");
    drawer.drawImage(L"green", TwoFloats(70, 10), TwoFloats(1, 1), white, 1.0f);
    expectColour(78, 18, 0, 255, 0);

    drawer.setBlendMode(5);
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Could not find custom blend mode: 5"));
    drawer.releaseShader(L"tint");
    EXPECT_EQ(drawer.findShader(L"tint"), nullptr);
    drawer.releaseShader(L"tint");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: Could not find shader tint to release."));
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
