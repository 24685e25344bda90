#pragma once
// The shader drawer: one GLSL 150 program, vertex array objects, an
// off-screen frame buffer. Made by the game's settings after isSupported()
// confirmed the context can run it; makes no GL call in its constructor or
// destructor (the context is gone by the time it is destroyed).

#include <map>
#include <string>
#include <vector>

#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/GLESTextRenderer.h"
#include "Zolkit/drawing/ImageTable.h"
#include "Zolkit/drawing/MatrixStack.h"
#include "Zolkit/drawing/ShaderProgram.h"
#include "Zolkit/drawing/TextLayout.h"

class GLESDrawer : public Drawer, public TextLayout::MissingGlyphCallback
{
public:
    GLESDrawer();
    ~GLESDrawer() override;

    // Whether the current context can run this drawer: OpenGL 2.0, vertex
    // array objects, and GLSL 1.50 for the built-in shader. Initialises GLEW
    // once.
    static bool isSupported();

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

    // Textured quads that follow one another with one texture (images,
    // sub-images, tiled images, text) are gathered, their transforms applied
    // on the CPU, and drawn with one call: the same triangles in the same
    // order. On by default; off, each is drawn at once (tests compare both).
    void setSpriteBatching(bool on);
    bool getSpriteBatching() const { return spriteBatching; }
    // Draws what has been gathered; every other operation that touches GL
    // does this first.
    void flushSprites();

    // Call after binding or deleting textures or vertex arrays outside the
    // drawing operations (uploads of glyphs, for instance), so the next draw
    // binds what it needs instead of trusting a stale cache.
    void resetBindingCaches();

    // Read-only views for tests and the text code.
    const MatrixStack& getModelview() const { return modelview; }
    const MatrixStack& getProjection() const { return projection; }
    const float* getViewport() const { return viewport; }
    const std::wstring& getCurrentShaderName() const { return currentShaderName; }
    const ShaderProgram* findShader(const std::wstring& name) const;
    GLESTextRenderer& getTextRenderer() { return text; }

protected:
    // Fonts and text live in their own class, which works with the tables,
    // matrices and binding caches below.
    friend class GLESTextRenderer;

    void printInfoLog(unsigned int object, bool isProgram);
    ShaderProgram& selectedShader();
    void uploadModelview();
    void uploadProjection();
    void bindTexture(unsigned int texture);       // through the cache, sets zktTextureExists
    void bindVertexArray(unsigned int vertexArray);
    void setColour(const float* colour, float alpha);
    // Looks lineImage up, else "-default-line-"; null when neither exists.
    ImageInfo* findLineImage(const std::wstring& lineImage);
    void makeImageGeometry(std::vector<ImageInfo>& records);
    // A new, bound array buffer holding bytes of data.
    static unsigned int makeArrayBuffer(const void* data, std::size_t bytes, unsigned int usage);
    // Float attribute of the bound array buffer, components per vertex at offset bytes.
    static void enableFloatAttribute(int attribute, int components, int strideBytes, std::size_t offsetBytes);
    // A vertex array over one static buffer of (x, y, u, v) vertices.
    void makeTexturedGeometry(const std::vector<float>& vertices, unsigned int& vertexArray, unsigned int& buffer);
    void freeImageGeometry(const ImageInfo& record);
    void makeFrameBuffer();
    void uploadSubImageTexCoords(const float* coords);

    // Where and how one image operation draws its textured quad.
    struct TexturedQuad
    {
        TwoFloats position;
        TwoFloats scale{1.0f, 1.0f};     // applied only when it is not (1, 1)
        bool turned = false;             // turn by angle about pivot (already scaled)
        float angle = 0.0f;
        TwoFloats pivot;
        unsigned int vertexArray = 0;
        int firstVertex = 0;
        const float* texCoords = nullptr;  // eight, streamed into the sub-image buffer
        bool repeat = false;               // sets the texture's wrap to repeat
    };
    // The sequence the image operations share: push and place the model-view,
    // bind, colour, draw the strip of four, pop.
    void drawTexturedQuad(const ImageInfo& image, const TexturedQuad& quad, const float* colour, float alpha);

    // The sprite batch (GLESDrawerSprites.cpp).
    bool gathersSprites();
    // Adds a triangle strip of (x, y, s, t) vertices in the current
    // model-view, with one premultiplied colour, to the batch.
    void gatherStrip(unsigned int texture, const float* strip, int count, const float* rgba);
    static void transformPoint(const Matrix4& m, float x, float y, float& outX, float& outY);
    void makeSpriteGeometry();

    static bool contextHasFrameBuffers();
    static bool contextHasVertexArrays();

    static constexpr const wchar_t* prefix = L"GLESDrawer: ";
    static constexpr const wchar_t* defaultShaderName = L"-default-shader-";
    static constexpr const wchar_t* defaultLineName = L"-default-line-";
    static constexpr const wchar_t* frameBufferImageName = L"-frame-buffer-image-";

    TwoFloats areaSize;
    TwoFloats windowSize;
    float viewport[4];
    ImageTable images;
    std::map<std::wstring, ShaderProgram> shaderPrograms;
    MatrixStack projection;
    MatrixStack modelview;
    int positionAttribute = 0;
    int colourAttribute = 2;
    int texCoordAttribute = 1;
    unsigned int subImageVertexArray = 0, subImageTexCoordBuffer = 0;
    unsigned int linesVertexArray = 0, linesVertexBuffer = 0, linesTexCoordBuffer = 0;
    std::vector<float> linesTexCoords;
    std::vector<float> linesVertices;
    unsigned int rectVertexArray = 0, rectColourBuffer = 0;
    std::vector<float> batchVertices;
    unsigned int batchVertexArray = 0, batchBuffer = 0;
    bool batchChanged = true;
    int batchSize = 0;
    unsigned int batchTexture = 0;
    unsigned int frameBuffer = 0;
    unsigned int boundTexture = 0;
    unsigned int boundVertexArray = 0;
    std::wstring currentShaderName;
    ShaderProgram* currentShader = nullptr;  // cache of selectedShader()
    std::map<int, CustomBlendMode*> customBlendModes;
    bool linearFiltering = true;
    bool clearEachFrame = true;
    bool frameBufferMade = false;
    std::vector<float> spriteVertices; // triangles, 8 floats a vertex: x, y, s, t, r, g, b, a
    std::vector<float> spritePlaced;   // work space of gatherStrip
    unsigned int spriteTexture = 0;
    unsigned int spriteVertexArray = 0, spriteBuffer = 0;
    unsigned int spriteProgram = 0;   // the built-in stages with the colour from the vertices
    int spriteProjectionUniform = -1;
    bool spriteBatching = true;
    GLESTextRenderer text{*this};
};
