#pragma once
// The one drawing interface everything on screen goes through. Coordinates are
// units of the virtual drawing area: origin top-left, x right, y down; angles in
// radians, positive turning clockwise on the screen. Colours are three floats
// (red, green, blue, 0 to 1) with a separate alpha; the drawers premultiply
// them and blend with GL_ONE, GL_ONE_MINUS_SRC_ALPHA.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/CustomBlendMode.h"
#include "Zolkit/drawing/DrawerFeature.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "Zolkit/drawing/ImageInfo.h"
#include "Zolkit/drawing/TextLayout.h"
#include "Zolkit/drawing/TextureAtlas.h"

class AppSettings;

// One colour of a colour list: red, green, blue. colour.data() is the
// pointer-to-three-floats form the single-colour slots take.
typedef std::array<float, 3> ColourRGB;

class Drawer
{
public:
    virtual ~Drawer() = default;

    // Called once with the GL context current: fits the drawing area to the
    // window and sets the drawer up.
    virtual void init(int windowWidth, int windowHeight, const AppSettings* settings) = 0;
    virtual void reserved(std::int32_t unused) = 0;

    // Images: the drawer takes over the pixel buffer (allocated with new[]).
    virtual void loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name) = 0;
    virtual void loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas) = 0;
    virtual void releaseImage(const std::wstring& name) = 0;

    // Shaders.
    virtual bool loadShader(const std::wstring& vertexSource, const std::wstring& fragmentSource,
                            const std::wstring& name) = 0;
    virtual void addShaderUniform(const std::wstring& uniformName) = 0;
    virtual void releaseShader(const std::wstring& name) = 0;

    // Fonts: fileBaseName is the font file's name without extension.
    virtual void loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName) = 0;
    virtual void releaseFont(const std::wstring& fontName) = 0;

    // Frames.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual void setClearEachFrame(bool clear) = 0;
    // RGB, 3 bytes per pixel, rows from the bottom.
    virtual void readScreenPixels(std::vector<unsigned char>& out) = 0;

    // Shader selection and blending.
    virtual void useShader(const std::wstring& name) = 0;
    virtual void setShaderUniform(const std::wstring& uniformName, float value) = 0;
    virtual void setBlendMode(int mode) = 0;
    virtual void addCustomBlendMode(int mode, CustomBlendMode* blendMode) = 0;

    // Images.
    virtual void drawImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                           const float* colour, float alpha) = 0;
    // pivot in the image's unscaled pixels from its top-left corner.
    virtual void drawImageRotated(const std::wstring& name, const TwoFloats& position, float angle,
                                  const TwoFloats& pivot, const TwoFloats& scale, const float* colour,
                                  float alpha) = 0;
    // subPosition and subSize are fractions of the image.
    virtual void drawSubImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& subPosition,
                              const TwoFloats& subSize, const TwoFloats& scale, const float* colour,
                              float alpha) = 0;
    virtual void drawTiledImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& size,
                                const TwoFloats& textureOrigin, const TwoFloats& textureExtent,
                                const float* colour, float alpha) = 0;

    // Text. drawText lays the text out only while layout is empty.
    virtual void drawText(const std::wstring& text, const std::wstring& fontName, TextLayout& layout,
                          const TwoFloats& position, float maxWidth, int alignment, float scale,
                          const float* colour, float alpha) = 0;
    virtual void drawTextDirect(const std::wstring& text, const std::wstring& fontName, const TwoFloats& position,
                                float maxWidth, int alignment, float scale, const float* colour,
                                float alpha) = 0;

    // Lines, rectangles.
    virtual void drawLine(const std::wstring& lineImage, const TwoFloats& from, const TwoFloats& to,
                          const float* colour, float alpha) = 0;
    // widths are half-widths, one per point, as are colours and alphas.
    virtual void drawConnectedLines(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                    const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                    const std::vector<float>& alphas) = 0;
    virtual void fillRect(const TwoFloats& position, const TwoFloats& size, const float* colour, float alpha) = 0;
    virtual void fillRectGradient(const TwoFloats& position, const TwoFloats& size, const float* colourTop,
                                  const float* colourBottom, float alphaTop, float alphaBottom) = 0;

    // The batch.
    virtual void addImageToBatch(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                                 const float* colour, float alpha) = 0;
    virtual void addConnectedLinesToBatch(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                          const std::vector<float>& widths,
                                          const std::vector<ColourRGB>& colours,
                                          const std::vector<float>& alphas) = 0;
    // corners: four positions.
    virtual void addImageQuadToBatch(const std::wstring& name, const TwoFloats* corners, const float* colour,
                                     float alpha) = 0;
    virtual void drawBatch() = 0;
    virtual void clearBatch() = 0;
    virtual int getBatchSize() = 0;

    // Model-view transform.
    virtual void translate(const TwoFloats& offset) = 0;
    virtual void scale(const TwoFloats& factors) = 0;
    virtual void rotate(float angle, const TwoFloats& pivot) = 0;

    // Drawing area and render target.
    virtual void setDrawingArea(const TwoFloats& position, const TwoFloats& size) = 0;
    virtual void resetDrawingArea() = 0;
    virtual void drawToFrameBuffer() = 0;
    virtual void drawToScreen() = 0;
    virtual std::wstring getFrameBufferImageName() = 0;

    // Queries.
    virtual bool canSupport(DrawerFeature feature) = 0;
    virtual const TwoFloats* getDrawingAreaSize() = 0;
    virtual const TwoFloats* getWindowSize() = 0;
    virtual ImageInfo* getImageInfo(const std::wstring& name) = 0;
};
