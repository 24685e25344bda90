#pragma once
// A Drawer that draws nothing and records every call with its arguments, for
// headless tests of screens and games.
//
//   RecordingDrawer d;
//   state.draw(d, 1.0f);
//   auto rects = d.callsTo("fillRect");
//   EXPECT_EQ(rects[0].positions[0], TwoFloats(0, 0));
//
// Per slot, the recorded fields are (in argument order):
//   names:     image, line-image, shader, font, uniform names; texts of drawText(Direct)
//   positions: every TwoFloats argument (position, scale, pivot, sub-rectangle,
//              points of a polyline, the four corners of a quad)
//   numbers:   every plain float (angle, maxWidth, scale of text, pixel size,
//              uniform value, polyline widths)
//   colours:   every colour (one, two for a gradient, a polyline's list)
//   alphas:    every alpha
//   ints:      every int argument (sizes of loaded images, alignment, blend mode,
//              feature); flag: the bool of setClearEachFrame

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/DrawingAreaFit.h"

struct DrawerCall
{
    std::string slot;
    std::vector<std::wstring> names;
    std::vector<TwoFloats> positions;
    std::vector<float> numbers;
    std::vector<ColourRGB> colours;
    std::vector<float> alphas;
    std::vector<int> ints;
    bool flag = false;
    const TextLayout* layout = nullptr;  // drawText's layout object
    const void* pointer = nullptr;       // addCustomBlendMode's object, init's settings
};

class RecordingDrawer : public Drawer
{
public:
    RecordingDrawer();

    // Test controls.
    std::vector<DrawerCall> calls;
    std::vector<DrawerCall> callsTo(const std::string& slot) const;
    int count(const std::string& slot) const;
    // The texts of every drawText / drawTextDirect call, in order.
    std::vector<std::wstring> texts() const;
    bool drewText(const std::wstring& text) const;
    // How many drawImage calls drew this image or sprite.
    int imagesDrawn(const std::wstring& name) const;
    // Where each drawImage call of this image or sprite put it, in order.
    std::vector<TwoFloats> imagePositions(const std::wstring& name) const;
    void clearCalls() { calls.clear(); }

    void setWindowSize(const TwoFloats& size) { windowSize = size; }
    void setDrawingAreaSize(const TwoFloats& size) { areaSize = size; }
    // Registers a name as if an image of that pixel size had been loaded.
    void addImage(const std::wstring& name, float width, float height);
    bool hasImage(const std::wstring& name) const { return images.count(name) != 0; }
    void setLoadShaderResult(bool ok) { loadShaderResult = ok; }
    void setSupported(bool yes) { supported = yes; }

    // The fit init performed (when given settings, or through initArea).
    // init with settings fits the area from their width, height and mode.
    DrawingAreaFit lastFit;

    // init with explicit area values, for tests that have no settings object.
    void initArea(int windowWidth, int windowHeight, int areaWidth, int areaHeight, int mode);

    // Drawer.
    void init(int windowWidth, int windowHeight, const AppSettings* settings) override;
    void reserved(std::int32_t unused) override;
    void loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name) override;
    void loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas) override;
    void releaseImage(const std::wstring& name) override;
    bool loadShader(const std::wstring& vertexSource, const std::wstring& fragmentSource,
                    const std::wstring& name) override;
    void addShaderUniform(const std::wstring& uniformName) override;
    void releaseShader(const std::wstring& name) override;
    void loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName) override;
    void releaseFont(const std::wstring& fontName) override;
    void beginFrame() override;
    void endFrame() override;
    void setClearEachFrame(bool clear) override;
    void readScreenPixels(std::vector<unsigned char>& out) override;
    void useShader(const std::wstring& name) override;
    void setShaderUniform(const std::wstring& uniformName, float value) override;
    void setBlendMode(int mode) override;
    void addCustomBlendMode(int mode, CustomBlendMode* blendMode) override;
    void drawImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale, const float* colour,
                   float alpha) override;
    void drawImageRotated(const std::wstring& name, const TwoFloats& position, float angle, const TwoFloats& pivot,
                          const TwoFloats& scale, const float* colour, float alpha) override;
    void drawSubImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& subPosition,
                      const TwoFloats& subSize, const TwoFloats& scale, const float* colour, float alpha) override;
    void drawTiledImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& size,
                        const TwoFloats& textureOrigin, const TwoFloats& textureExtent, const float* colour,
                        float alpha) override;
    void drawText(const std::wstring& text, const std::wstring& fontName, TextLayout& layout,
                  const TwoFloats& position, float maxWidth, int alignment, float scale, const float* colour,
                  float alpha) override;
    void drawTextDirect(const std::wstring& text, const std::wstring& fontName, const TwoFloats& position,
                        float maxWidth, int alignment, float scale, const float* colour, float alpha) override;
    void drawLine(const std::wstring& lineImage, const TwoFloats& from, const TwoFloats& to, const float* colour,
                  float alpha) override;
    void drawConnectedLines(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                            const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                            const std::vector<float>& alphas) override;
    void fillRect(const TwoFloats& position, const TwoFloats& size, const float* colour, float alpha) override;
    void fillRectGradient(const TwoFloats& position, const TwoFloats& size, const float* colourTop,
                          const float* colourBottom, float alphaTop, float alphaBottom) override;
    void addImageToBatch(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                         const float* colour, float alpha) override;
    void addConnectedLinesToBatch(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                  const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                  const std::vector<float>& alphas) override;
    void addImageQuadToBatch(const std::wstring& name, const TwoFloats* corners, const float* colour,
                             float alpha) override;
    void drawBatch() override;
    void clearBatch() override;
    int getBatchSize() override;
    void translate(const TwoFloats& offset) override;
    void scale(const TwoFloats& factors) override;
    void rotate(float angle, const TwoFloats& pivot) override;
    void setDrawingArea(const TwoFloats& position, const TwoFloats& size) override;
    void resetDrawingArea() override;
    void drawToFrameBuffer() override;
    void drawToScreen() override;
    std::wstring getFrameBufferImageName() override;
    bool canSupport(DrawerFeature feature) override;
    const TwoFloats* getDrawingAreaSize() override;
    const TwoFloats* getWindowSize() override;
    ImageInfo* getImageInfo(const std::wstring& name) override;

private:
    DrawerCall& record(const char* slot);
    static ColourRGB colourOf(const float* colour);

    TwoFloats windowSize;
    TwoFloats areaSize;
    std::map<std::wstring, ImageInfo> images;
    int batchSize = 0;
    bool loadShaderResult = true;
    bool supported = true;
};

// The drawer as the shared pointer that GameState::draw takes, without
// handing it over: the caller keeps the drawer.
std::shared_ptr<Drawer> borrow(RecordingDrawer& drawer);
