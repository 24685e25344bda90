// What both drawers draw, read back from a real GL context: one body per
// behaviour, run for each renderer, with the renderers' intended differences
// (the fixed-function one leaves out the end segments of a thick polyline,
// keeps the model-view in the frame buffer) as per-renderer expectations.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "support/DrawerFixture.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/RendererTraits.h"
#include "support/TestPixels.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const float red[3] = {1.0f, 0.0f, 0.0f};
const float green[3] = {0.0f, 1.0f, 0.0f};
const float blue[3] = {0.0f, 0.0f, 1.0f};
const float halfPi = 1.57079637f;

template <class D>
class DrawerSetUpBothRenderers : public testing::Test
{
};

template <class D>
class DrawerBothRenderers : public DrawerFixture<D>
{
protected:
    // A thick polyline of white points with half-width 4, fewer alphas than
    // points when alphaCount says so.
    void drawPolyline(const std::wstring& image, const std::vector<TwoFloats>& points, std::size_t alphaCount)
    {
        std::vector<float> widths(points.size(), 4.0f);
        std::vector<ColourRGB> colours(points.size(), ColourRGB{{1, 1, 1}});
        std::vector<float> alphas(alphaCount, 1.0f);
        this->drawer.drawConnectedLines(image, points, widths, colours, alphas);
    }
};
}

TYPED_TEST_SUITE(DrawerSetUpBothRenderers, BothRenderers);
TYPED_TEST_SUITE(DrawerBothRenderers, BothRenderers);

TYPED_TEST(DrawerSetUpBothRenderers, SizesBeforeInitFeatureAnswersAndTheRegisteredImages)
{
    typedef RendererTraits<TypeParam> R;
    GLTestContext gl(320, 240);
    ASSERT_TRUE(gl.ok()) << gl.error();
    TypeParam drawer;
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 720));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(1280, 720));
    if constexpr (R::shaderRenderer)
    {
        EXPECT_TRUE(GLESDrawer::isSupported());
    }

    LogCapture log;
    EXPECT_TRUE(drawer.canSupport(Shaders));
    // The fixed-function drawer answers for frame buffers from the extension.
    const bool frameBuffers = R::shaderRenderer || GLEW_EXT_framebuffer_object;
    EXPECT_EQ(drawer.canSupport(FrameBuffer), frameBuffers);
    EXPECT_TRUE(drawer.canSupport(VertexArrayObjects));
    EXPECT_TRUE(log.contains(R::log(L"canSupport(Shaders): 1")));
    EXPECT_TRUE(log.contains(R::log(frameBuffers ? L"canSupport(FrameBuffer): 1" : L"canSupport(FrameBuffer): 0")));
    log.clear();
    EXPECT_FALSE(drawer.canSupport((DrawerFeature)3));
    EXPECT_TRUE(log.messages().empty());

    AppSettings settings;
    settings.drawingAreaMode = AdaptHeight;
    drawer.init(320, 240, &settings);
    EXPECT_TRUE(log.contains(R::log(L"Window dimensions: 320x240")));
    EXPECT_TRUE(log.contains(R::log(L"Drawing area dimensions: 1280x960")));
    EXPECT_TRUE(log.contains(R::log(L"Frame buffer initialised.")));
    if constexpr (!R::shaderRenderer)
    {
        EXPECT_TRUE(log.contains(R::log(L"GL_TEXTURE_WIDTH = 2048")));
    }
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 960));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(320, 240));
    if constexpr (R::shaderRenderer)
    {
        EXPECT_EQ(drawer.getCurrentShaderName(), L"-default-shader-");
    }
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

TYPED_TEST(DrawerBothRenderers, HalfWhiteRectangleOverBlackIsPremultiplied)
{
    TypeParam& drawer = this->drawer;
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(100, 50), white, 0.5f);
    this->expectColour(50, 30, 128, 128, 128, 1);
    this->expectColour(5, 5, 0, 0, 0);
    this->expectColour(115, 30, 0, 0, 0);

    // A top-to-bottom gradient: red at the top edge, blue at the bottom.
    drawer.fillRectGradient(TwoFloats(200, 0), TwoFloats(100, 180), red, blue, 1.0f, 1.0f);
    std::array<int, 3> top = this->gl.pixel(250, 1);
    std::array<int, 3> bottom = this->gl.pixel(250, 178);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_GT(bottom[2], 240);
    EXPECT_LT(bottom[0], 15);
}

TYPED_TEST(DrawerBothRenderers, AtlasSpritesDrawnByNameUprightAndMirrored)
{
    typedef RendererTraits<TypeParam> R;
    TypeParam& drawer = this->drawer;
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
    EXPECT_TRUE(log.contains(R::log(L"Updated image dimensions: 100x40(image) : 128x64(texture)")));
    EXPECT_TRUE(log.contains(R::log(L"TextureAtlas image test atlas loaded.")));
    ImageInfo* two = drawer.getImageInfo(L"two");
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->width, 32.0f);
    EXPECT_FLOAT_EQ(two->height, 32.0f);
    ASSERT_NE(drawer.getImageInfo(L"blue"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"blue")->texture, two->texture);
    if constexpr (R::shaderRenderer)
    {
        // Each sprite has its own four vertices in the atlas's vertex buffer.
        EXPECT_EQ(two->firstVertex, 0);
        EXPECT_EQ(drawer.getImageInfo(L"blue")->firstVertex, 4);
    }

    drawer.drawImage(L"two", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    drawer.drawImage(L"two", TwoFloats(110, 10), TwoFloats(-1, 1), white, 1.0f);  // mirrored: 78..110
    drawer.drawImage(L"blue", TwoFloats(150, 10), TwoFloats(2, 2), white, 1.0f);
    this->expectColour(17, 26, 255, 0, 0);
    this->expectColour(35, 26, 0, 255, 0);
    this->expectColour(82, 26, 0, 255, 0);
    this->expectColour(104, 26, 255, 0, 0);
    this->expectColour(180, 70, 0, 0, 255);  // scaled 2: 150..214, 10..74
    this->expectColour(220, 70, 0, 0, 0);
    this->expectColour(60, 26, 0, 0, 0);

    // Releasing one sprite releases the whole atlas; nothing is drawn any more.
    drawer.releaseImage(L"blue");
    EXPECT_EQ(drawer.getImageInfo(L"two"), nullptr);
    EXPECT_EQ(drawer.getImageInfo(L"blue"), nullptr);
    this->gl.clear();
    drawer.drawImage(L"two", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(17, 26, 0, 0, 0);

    // A null buffer is refused with the renderer's message and registers nothing.
    drawer.loadSingleImage(nullptr, 16, 16, L"missing");
    EXPECT_TRUE(log.contains(R::nullImageRefused(L"missing")));
    EXPECT_EQ(drawer.getImageInfo(L"missing"), nullptr);
}

TYPED_TEST(DrawerBothRenderers, SpriteDrawnAfterAnUploadSamplesItsOwnTexture)
{
    TypeParam& drawer = this->drawer;
    drawer.loadSingleImage(solid(16, 16, 255, 0, 0), 16, 16, L"red");
    drawer.drawImage(L"red", TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    // An upload binds its own texture and then none.
    drawer.loadSingleImage(solid(16, 16, 0, 255, 0), 16, 16, L"green");
    drawer.drawImage(L"red", TwoFloats(40, 0), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(48, 8, 255, 0, 0);
    // So does a rectangle; the sprite after it is textured again.
    drawer.fillRect(TwoFloats(0, 100), TwoFloats(10, 10), white, 1.0f);
    drawer.drawImage(L"red", TwoFloats(80, 0), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(88, 8, 255, 0, 0);
    // A second load under the same name keeps the first image.
    drawer.loadSingleImage(solid(16, 16, 0, 0, 255), 16, 16, L"red");
    drawer.drawImage(L"red", TwoFloats(120, 0), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(128, 8, 255, 0, 0);
}

TYPED_TEST(DrawerBothRenderers, RotatedSpriteTurnsClockwise)
{
    TypeParam& drawer = this->drawer;
    // Top half red, bottom half green; a quarter turn clockwise about its
    // centre puts red on the right and green on the left.
    unsigned char* pixels = makePixels(32, 32, [](int, int y) {
        return y < 16 ? std::array<unsigned char, 4>{255, 0, 0, 255} : std::array<unsigned char, 4>{0, 255, 0, 255};
    });
    drawer.loadSingleImage(pixels, 32, 32, L"halves");
    drawer.drawImageRotated(L"halves", TwoFloats(100, 50), halfPi, TwoFloats(16, 16), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(126, 66, 255, 0, 0);
    this->expectColour(105, 66, 0, 255, 0);
    // And the transform is left as it was: a plain draw is unturned.
    drawer.drawImage(L"halves", TwoFloats(200, 50), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(216, 55, 255, 0, 0);
    this->expectColour(216, 77, 0, 255, 0);

    // Drawer::rotate turns later drawing the same way, until the next frame.
    this->gl.clear();
    drawer.rotate(halfPi, TwoFloats(116, 66));
    drawer.drawImage(L"halves", TwoFloats(100, 50), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(126, 66, 255, 0, 0);
    this->expectColour(105, 66, 0, 255, 0);
    drawer.beginFrame();
    drawer.drawImage(L"halves", TwoFloats(100, 50), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(116, 55, 255, 0, 0);
}

TYPED_TEST(DrawerBothRenderers, ThickPolylinesOddAndShortListsAndEndSegments)
{
    typedef RendererTraits<TypeParam> R;
    TypeParam& drawer = this->drawer;
    // Lit where a segment is drawn, by this renderer's rule for the end ones.
    const int end = R::drawsEndSegments ? 255 : 0;

    // Four points along y = 40: the middle segment is drawn by both; the
    // first and last only by the renderer that draws the end segments.
    const std::vector<TwoFloats> four = {TwoFloats(20, 40), TwoFloats(100, 40), TwoFloats(200, 40),
                                         TwoFloats(300, 40)};
    this->drawPolyline(L"", four, 4);
    this->expectColour(150, 40, 255, 255, 255, 8);
    this->expectColour(105, 40, 255, 255, 255, 8);
    this->expectColour(60, 40, end, end, end, 8);
    this->expectColour(250, 40, end, end, end, 8);
    this->expectColour(150, 47, 0, 0, 0);  // half-width 4 across

    // Three points are two end segments; four points with three alphas are
    // three points.
    this->gl.clear();
    this->drawPolyline(L"", {TwoFloats(20, 40), TwoFloats(100, 40), TwoFloats(200, 40)}, 3);
    this->expectColour(150, 40, end, end, end, 8);
    this->expectColour(60, 40, end, end, end, 8);
    this->gl.clear();
    this->drawPolyline(L"", four, 3);
    this->expectColour(150, 40, end, end, end, 8);
    this->expectColour(60, 40, end, end, end, 8);
    this->expectColour(250, 40, 0, 0, 0);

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
    this->gl.clear();
    std::vector<TwoFloats> points = {TwoFloats(20, 40), TwoFloats(200, 40), TwoFloats(200, 160)};
    this->drawPolyline(L"stroke", points, 3);
    this->expectColour(200, 100, end, end, end, 8);
    this->expectColour(198, 155, end, end, end, 8);  // next to the odd last point
    this->expectColour(25, 40, end, end, end, 8);
    this->expectColour(100, 60, 0, 0, 0);
    this->expectColour(215, 100, 0, 0, 0);

    // Alphas shorter than the points: only the first two points are drawn. An
    // unknown line image falls back to "-default-line-".
    this->gl.clear();
    this->drawPolyline(L"no such line", points, 2);
    this->expectColour(25, 40, end, end, end, 8);
    this->expectColour(200, 100, 0, 0, 0);

    // Without any line image nothing is drawn, and nothing breaks.
    drawer.releaseImage(L"-default-line-");
    this->gl.clear();
    this->drawPolyline(L"no such line", points, 3);
    this->drawPolyline(L"no such line", four, 4);
    drawer.drawLine(L"no such line", TwoFloats(200, 0), TwoFloats(200, 100), white, 1.0f);
    this->expectColour(200, 50, 0, 0, 0);
    this->expectColour(25, 40, 0, 0, 0);
    this->expectColour(150, 40, 0, 0, 0);
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(10, 10), white, 1.0f);
    this->expectColour(5, 5, 255, 255, 255);
}

TYPED_TEST(DrawerBothRenderers, StraightLinesAreEightUnitsWideAndALineOfNoLengthIsSkipped)
{
    TypeParam& drawer = this->drawer;
    // The 8-unit "-default-line-", named or by fallback.
    drawer.drawLine(L"", TwoFloats(50, 20), TwoFloats(50, 120), white, 1.0f);
    drawer.drawLine(L"no such line", TwoFloats(250, 20), TwoFloats(250, 120), white, 1.0f);
    for (int x : {50, 250})
    {
        SCOPED_TRACE(x);
        this->expectColour(x, 70, 255, 255, 255, 8);
        this->expectColour(x + 6, 70, 0, 0, 0);
        this->expectColour(x, 130, 0, 0, 0);
    }

    drawer.drawLine(L"", TwoFloats(150, 90), TwoFloats(150, 90), white, 1.0f);
    drawGathered(drawer, 0);
    std::vector<unsigned char> rgb = this->gl.readAll();
    int lit = 0;
    for (int y = 80; y < 100; ++y)
        for (int x = 140; x < 160; ++x)
            lit += rgb[((size_t)(179 - y) * 320 + x) * 3] > 0;
    EXPECT_EQ(lit, 0);
    // Drawing goes on afterwards.
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(10, 10), white, 1.0f);
    this->expectColour(5, 5, 255, 255, 255);
}

TYPED_TEST(DrawerBothRenderers, TiledImageRepeatsAndSubImageTakesItsPart)
{
    TypeParam& drawer = this->drawer;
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
    this->expectColour(10, 10, 255, 0, 0, 30);
    this->expectColour(30, 10, 0, 255, 0, 30);
    this->expectColour(50, 10, 255, 0, 0, 30);
    this->expectColour(70, 10, 0, 255, 0, 30);

    // The right half of a 64 x 32 image (blue | yellow) as a 32 x 32 square.
    unsigned char* halves = makePixels(64, 32, [](int x, int) {
        return x < 32 ? std::array<unsigned char, 4>{0, 0, 255, 255} : std::array<unsigned char, 4>{255, 255, 0, 255};
    });
    drawer.loadSingleImage(halves, 64, 32, L"halves");
    drawer.drawSubImage(L"halves", TwoFloats(100, 100), TwoFloats(0.5f, 0), TwoFloats(0.5f, 1), TwoFloats(1, 1), white,
                        1.0f);
    this->expectColour(102, 116, 255, 255, 0);
    this->expectColour(129, 116, 255, 255, 0);
    this->expectColour(134, 116, 0, 0, 0);
}

TYPED_TEST(DrawerBothRenderers, QuarterDrawingArea)
{
    TypeParam& drawer = this->drawer;
    drawer.setDrawingArea(TwoFloats(0, 0), TwoFloats(160, 90));
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(1000, 1000), white, 1.0f);  // clipped to the quarter
    drawer.fillRect(TwoFloats(80, 45), TwoFloats(80, 45), red, 1.0f);       // its own coordinates
    this->expectColour(10, 10, 255, 255, 255);
    this->expectColour(120, 70, 255, 0, 0);
    this->expectColour(170, 10, 0, 0, 0);
    this->expectColour(10, 100, 0, 0, 0);
    drawer.resetDrawingArea();
    drawer.fillRect(TwoFloats(300, 160), TwoFloats(20, 20), white, 1.0f);
    this->expectColour(310, 170, 255, 255, 255);
}

TYPED_TEST(DrawerBothRenderers, FrameBufferRoundTripIsUprightAndTheModelviewAsEachRendererKeepsIt)
{
    typedef RendererTraits<TypeParam> R;
    TypeParam& drawer = this->drawer;
    drawer.drawToFrameBuffer();
    drawer.beginFrame();
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(320, 60), red, 1.0f);
    drawer.fillRect(TwoFloats(0, 60), TwoFloats(320, 120), green, 1.0f);
    drawer.drawToScreen();
    drawer.beginFrame();
    this->expectColour(100, 30, 0, 0, 0);  // the window was not drawn into
    drawer.drawImage(drawer.getFrameBufferImageName(), TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(100, 30, 255, 0, 0);
    this->expectColour(100, 150, 0, 255, 0);

    // A translation made before switching to the frame buffer: the
    // fixed-function drawer still applies it there, the shader drawer starts
    // the frame buffer from no transform.
    drawer.translate(TwoFloats(100, 0));
    drawer.drawToFrameBuffer();
    this->gl.clear();
    drawer.fillRect(TwoFloats(0, 0), TwoFloats(50, 50), blue, 1.0f);
    drawer.drawToScreen();
    drawer.beginFrame();
    drawer.drawImage(drawer.getFrameBufferImageName(), TwoFloats(0, 0), TwoFloats(1, 1), white, 1.0f);
    const int moved = R::frameBufferKeepsModelview ? 255 : 0;
    this->expectColour(125, 25, 0, 0, moved);
    this->expectColour(25, 25, 0, 0, 255 - moved);
}

TYPED_TEST(DrawerBothRenderers, CustomShaderWithAUniformAndFailedShadersAreNotRegistered)
{
    typedef RendererTraits<TypeParam> R;
    TypeParam& drawer = this->drawer;
    LogCapture log;
    EXPECT_FALSE(drawer.loadShader(R::brokenVertex, R::brokenFragment, L"broken"));
    EXPECT_TRUE(log.contains(R::log(L"loadShader(); Could not compile Vertex shader broken")));
    EXPECT_TRUE(log.contains(L"Vertex shader infolog for broken"));
    EXPECT_FALSE(log.contains(R::log(L"Shader broken loaded.")));
    EXPECT_EQ(drawer.findShader(L"broken"), nullptr);
    // What was in use before still draws.
    drawer.fillRect(TwoFloats(10, 10), TwoFloats(20, 20), white, 1.0f);
    this->expectColour(20, 20, 255, 255, 255);

    this->gl.clear();
    ASSERT_TRUE(drawer.loadShader(R::tintVertex, R::tintFragment, L"tint"));
    EXPECT_TRUE(log.contains(R::log(L"Shader tint loaded.")));
    ASSERT_NE(drawer.findShader(L"tint"), nullptr);
    if constexpr (!R::shaderRenderer)
    {
        EXPECT_GE(drawer.findShader(L"tint")->baseUniform, 0);
    }
    drawer.loadSingleImage(solid(16, 16, 0, 255, 0), 16, 16, L"green");
    drawer.useShader(L"tint");
    drawer.addShaderUniform(L"redness");
    drawer.setShaderUniform(L"redness", 1.0f);
    drawer.setShaderUniform(L"unknown", 0.0f);  // changes nothing
    if constexpr (R::shaderRenderer)
    {
        // Red from the uniform, green and blue from the colour.
        drawer.fillRect(TwoFloats(10, 10), TwoFloats(20, 20), black, 1.0f);
        this->expectColour(20, 20, 255, 0, 0);
    }
    else
    {
        // Red from the uniform, green sampled through "base".
        drawer.drawImage(L"green", TwoFloats(10, 10), TwoFloats(1, 1), white, 1.0f);
        this->expectColour(18, 18, 255, 255, 0);
        // A name never loaded draws with fixed function.
        drawer.useShader(L"never loaded");
        drawer.drawImage(L"green", TwoFloats(40, 10), TwoFloats(1, 1), white, 1.0f);
        this->expectColour(48, 18, 0, 255, 0);
        EXPECT_EQ(drawer.findShader(L"never loaded"), nullptr);
    }

    // The empty name goes back to the renderer's own drawing.
    drawer.useShader(L"");
    if constexpr (R::shaderRenderer)
    {
        EXPECT_EQ(drawer.getCurrentShaderName(), L"-default-shader-");
    }
    drawer.fillRect(TwoFloats(50, 10), TwoFloats(20, 20), black, 1.0f);
    drawer.drawImage(L"green", TwoFloats(70, 10), TwoFloats(1, 1), white, 1.0f);
    this->expectColour(60, 20, 0, 0, 0);
    this->expectColour(78, 18, 0, 255, 0);

    drawer.setBlendMode(5);
    EXPECT_TRUE(log.contains(R::log(L"Could not find custom blend mode: 5")));
    drawer.releaseShader(L"tint");
    EXPECT_EQ(drawer.findShader(L"tint"), nullptr);
    drawer.releaseShader(L"tint");
    EXPECT_TRUE(log.contains(R::log(L"Could not find shader tint to release.")));
}
