#pragma once
// The fixed-function drawer, for drivers the shader drawer cannot run on:
// immediate-mode quads on GL's own matrix stacks, GLU's two-dimensional
// projection, the EXT frame buffer, and GL 2.0 programs only for custom
// shaders. Every GLEW entry point is used only where the context offers it.
// Makes no GL call in its constructor or destructor (the context is gone by
// the time it is destroyed).
//
// Some results differ from the shader drawer on purpose: connected lines draw
// only their inner segments, addImageQuadToBatch takes its corners as
// top-left, top-right, bottom-left, bottom-right, the batch draws at once,
// and drawToFrameBuffer keeps the model-view.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/FontTable.h"
#include "Zolkit/drawing/ImageTable.h"
#include "Zolkit/drawing/TextLayout.h"

class GLImmediateDrawer : public Drawer, public TextLayout::MissingGlyphCallback
{
public:
    // What the context offers of the entry points beyond GL 1.1.
    struct Capabilities
    {
        bool frameBuffer = false;   // EXT_framebuffer_object
        bool multitexture = false;  // ARB_multitexture: glActiveTextureARB, glMultiTexCoord2fARB
        bool shaders = false;       // GL 2.0: programs and uniforms
        bool blendEquation = false; // glBlendEquation (GL 1.4 or ARB_imaging)
        bool vertexArrays = false;  // GL 3.0 or ARB_vertex_array_object (only reported)

        // Read from GLEW, which must have been initialised.
        static Capabilities fromContext();
    };

    // A program for custom shaders, with the location of its "base" sampler.
    struct ImmediateShaderProgram
    {
        unsigned int program = 0;
        int baseUniform = -1;
        std::map<std::wstring, int> uniforms;
    };

    GLImmediateDrawer();
    ~GLImmediateDrawer() override;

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

    GlyphMap::iterator onMissingGlyph(wchar_t character, GlyphMap* glyphs, const std::wstring& fontName) override;

    // For tests: answer and draw as if the context offered exactly these
    // (a driver without frame buffers, say). Call before init.
    void setCapabilities(const Capabilities& capabilities);

    // Read-only views for tests.
    const float* getViewport() const { return viewport; }
    const std::wstring& getCurrentShaderName() const { return currentShaderName; }
    const ImmediateShaderProgram* findShader(const std::wstring& name) const;
    const FontTable::FontRecord* findFont(const std::wstring& fontName) const { return fonts.find(fontName); }
    void setFontAtlasCreator(FontAtlas::Creator* creator) { fonts.setFontAtlasCreator(creator); }

private:
    // Where and how one image operation draws its textured quad.
    struct TexturedQuad
    {
        bool placed = true;  // pushes the model-view, places, pops; false draws in place
        TwoFloats position;
        bool turned = false; // turn by angle about pivot (already scaled)
        float angle = 0.0f;
        TwoFloats pivot;
        TwoFloats scale{1.0f, 1.0f};
        TwoFloats corners[4];    // in drawing order
        TwoFloats texCoords[4];  // one per corner
        bool repeat = false;     // sets the texture's wrap to repeat
    };
    // The sequence the image operations share: push and place, bind, the
    // shader hook, colour, the quad, pop.
    void drawTexturedQuad(const ImageInfo& image, const TexturedQuad& quad, const float* colour, float alpha);

    Capabilities capabilities();
    void makeFrameBuffer();
    void setProjection(float width, float height);
    void bindImageTexture(unsigned int texture);  // through the cache, on unit 0
    void bindLineTexture(unsigned int texture);   // through the cache
    // A custom shader's sampler "base" reads unit 0.
    void shaderHook();
    void texCoord(float s, float t);
    static void setColour(const float* colour, float alpha);
    // Looks lineImage up, else "-default-line-"; null when neither exists.
    const ImageInfo* findLineImage(const std::wstring& lineImage);
    ImmediateShaderProgram* findSelectedShader();

    static constexpr const wchar_t* prefix = L"GLImmediateDrawer: ";

    TwoFloats areaSize;
    TwoFloats windowSize;
    float viewport[4];
    ImageTable images;
    std::map<std::wstring, ImmediateShaderProgram> shaderPrograms;
    FontTable fonts;
    TextLayout directLayout;
    unsigned int frameBuffer = 0;
    unsigned int boundTexture = 0;
    std::wstring currentShaderName;
    std::map<int, CustomBlendMode*> customBlendModes;
    bool linearFiltering = true;
    bool clearEachFrame = true;
    Capabilities caps;
    std::optional<Capabilities> injectedCaps;
};
