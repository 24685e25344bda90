/*
 * Sets up the shader drawer and runs its support and feature tests, and keeps the table of loaded
 * images. isSupported() and canSupport() only query GLEW and the context. init() sizes the drawing
 * area, loads and selects the default shader, builds the vertex arrays, makes the frame buffer
 * when the context allows, sets the projection and blending, and loads the default line image. The
 * image table calls back into makeImageGeometry() and freeImageGeometry() for the quads of the
 * images it holds. Calls that bind GL objects directly end with resetBindingCaches(), so the
 * cached texture and vertex array are never trusted after such a call.
 */
#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include <cstdio>

#include "Zolkit/drawing/DefaultLineImage.h"
#include "Zolkit/drawing/DrawingAreaFit.h"
#include "Zolkit/drawing/GLDrawerCommon.h"
#include "Zolkit/drawing/GLESDefaultShader.h"
#include "Zolkit/drawing/GlewInit.h"
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/AppSettings.h"

// The shader drawer's set-up: construction, the support test, init with its
// vertex arrays and frame buffer, the feature test, image geometry and the
// image table. Shaders, frames, images, lines and the batch have files of
// their own (GLESDrawerShaders.cpp and so on).

namespace
{
// GLSL 1.50 or newer, read from the context's version string ("1.50",
// "4.50 (Compatibility Profile) Mesa ...").
bool hasGlsl150()
{
    // Null when no context is current, which counts as unsupported.
    const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION);
    if (!text)
        return false;
    int major = 0, minor = 0;
    // Reads only the leading "major.minor": "4.50 (Compatibility Profile)" gives 4 and 50, and
    // text that does not start that way fails.
    if (std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return false;
    // For example, "1.30" gives false, while "1.50" and "3.30" give true.
    return major > 1 || (major == 1 && minor >= 50);
}

// Four (x, y) corners in triangle-strip order: (0,0), (0,1), (1,0), (1,1).
const float unitSquare[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
}

bool GLESDrawer::contextHasFrameBuffers()
{
    return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object;
}

bool GLESDrawer::contextHasVertexArrays()
{
    return GLEW_VERSION_3_0 || GLEW_ARB_vertex_array_object;
}

GLESDrawer::GLESDrawer()
    : areaSize(1280.0f, 720.0f),
      windowSize(1280.0f, 720.0f),
      viewport{0.0f, 0.0f, 0.0f, 0.0f},
      images(L"GLESDrawer: ", L"Could not load image ", L"Could not load image << ")
{
    // A program with no uniforms, stored under the empty name. GL ignores uniform calls at
    // location -1, so uniform updates made while it is selected have no effect.
    ShaderProgram none;
    none.projectionUniform = -1;
    none.modelviewUniform = -1;
    none.colourUniform = -1;
    none.baseTextureUniform = -1;
    none.textureExistsUniform = -1;
    none.useVertexColourUniform = -1;
    shaderPrograms.emplace(L"", none);
    // The image table builds and frees quads through these, so images it loads get vertex arrays
    // made by this drawer.
    images.makeGeometry = [this](std::vector<ImageInfo>& records) { makeImageGeometry(records); };
    images.freeGeometry = [this](const ImageInfo& record) { freeImageGeometry(record); };
}

// The GL context is deleted before the drawer: no GL call here.
GLESDrawer::~GLESDrawer() = default;

bool GLESDrawer::isSupported()
{
    if (!GlewInit::ensure(prefix))
        return false;
    // Vertex array objects are required. GLSL 1.50 comes either with OpenGL 3.2 or from the
    // version string, for contexts that report an older GL version.
    return GLEW_VERSION_2_0 && contextHasVertexArrays() && (GLEW_VERSION_3_2 || hasGlsl150());
}

// --- set-up -----------------------------------------------------------------

void GLESDrawer::init(int windowWidth, int windowHeight, const AppSettings* settings)
{
    // With no settings, the area is 1280 by 720 and keeps its aspect ratio.
    int areaWidth = settings ? settings->drawingAreaWidth : 1280;
    int areaHeight = settings ? settings->drawingAreaHeight : 720;
    int mode = settings ? settings->drawingAreaMode : KeepRatio;
    DrawingAreaFit fit = DrawingAreaFit::compute(windowWidth, windowHeight, areaWidth, areaHeight, mode, prefix);
    // The fit may change both sizes from what was asked, so later code reads these members rather
    // than the arguments.
    windowSize = fit.windowSize;
    areaSize = fit.areaSize;

    GlewInit::ensure(prefix);
    GLDrawerCommon::logImplementation(prefix);

    GLDrawerCommon::applyFit(fit, windowWidth, windowHeight);
    viewport[0] = fit.viewportX;
    viewport[1] = fit.viewportY;
    viewport[2] = fit.viewportWidth;
    viewport[3] = fit.viewportHeight;

    ZLOG(prefix << L"Loading default shader.");
    // When loading fails, no shader is selected and drawing has no program.
    if (loadShader(glesDefaultVertexShader, glesDefaultFragmentShader, defaultShaderName))
    {
        ZLOG(prefix << L"Default shader loaded.");
        useShader(defaultShaderName);
    }
    else
        ZLOG(prefix << L"Could not load default shader. Will not be able to draw anything :(");

    // Every vertex array below, the sprite geometry and the frame buffer depend on this test.
    bool vertexArrays = canSupport(VertexArrayObjects);
    if (vertexArrays)
    {
        // fillRect / fillRectGradient: unit square, per-vertex colours.
        glGenVertexArrays(1, &rectVertexArray);
        glBindVertexArray(rectVertexArray);
        // makeArrayBuffer leaves the buffer bound to GL_ARRAY_BUFFER. The attribute call that
        // follows records that binding into the bound vertex array, so each pair must stay in this
        // order.
        makeArrayBuffer(unitSquare, sizeof(unitSquare), GL_STATIC_DRAW);
        enableFloatAttribute(positionAttribute, 2, 8, 0);
        // Four opaque black RGBA vertices, 16 bytes apart. fillRect streams its own colours over
        // them.
        const float black[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        rectColourBuffer = makeArrayBuffer(black, sizeof(black), GL_STREAM_DRAW);
        enableFloatAttribute(colourAttribute, 4, 16, 0);
        glBindVertexArray(0);
        // The array was bound directly and not through bindVertexArray, so the cache is cleared to
        // match.
        boundVertexArray = 0;
        ZLOG(prefix << L"fillRect() VAO initialised.");

        // drawSubImage / drawTiledImage: unit square, streamed texture coordinates.
        glGenVertexArrays(1, &subImageVertexArray);
        glBindVertexArray(subImageVertexArray);
        makeArrayBuffer(unitSquare, sizeof(unitSquare), GL_STATIC_DRAW);
        enableFloatAttribute(positionAttribute, 2, 8, 0);
        subImageTexCoordBuffer = makeArrayBuffer(unitSquare, sizeof(unitSquare), GL_STREAM_DRAW);
        enableFloatAttribute(texCoordAttribute, 2, 8, 0);
        glBindVertexArray(0);
        boundVertexArray = 0;
        ZLOG(prefix << L"drawSubImage()/drawTiledImage() VAO initialised.");

        // Connected lines: 128 vertices to start with; the buffers only grow.
        linesTexCoords.clear();
        // 32 groups of four (s, t) pairs, which is 256 floats or 128 vertices.
        for (int i = 0; i < 32; ++i)
            linesTexCoords.insert(linesTexCoords.end(), {0, 0, 1, 0, 0, 1, 1, 1});
        linesVertices.clear();
        // 64 groups of two vertices of six floats each, which is 768 floats or 128 vertices. Each
        // vertex is a position and then an RGBA colour, 24 bytes apart, with the colour at byte 8.
        for (int i = 0; i < 64; ++i)
            linesVertices.insert(linesVertices.end(), {0, 0, 1, 0, 0, 0.5f, 1, 0, 1, 0, 0, 0.5f});
        glGenVertexArrays(1, &linesVertexArray);
        glBindVertexArray(linesVertexArray);
        linesTexCoordBuffer =
            makeArrayBuffer(linesTexCoords.data(), linesTexCoords.size() * sizeof(float), GL_STREAM_DRAW);
        enableFloatAttribute(texCoordAttribute, 2, 8, 0);
        linesVertexBuffer = makeArrayBuffer(linesVertices.data(), linesVertices.size() * sizeof(float), GL_STREAM_DRAW);
        enableFloatAttribute(positionAttribute, 2, 24, 0);
        enableFloatAttribute(colourAttribute, 4, 24, 8);
        glBindVertexArray(0);
        boundVertexArray = 0;
        ZLOG(prefix << L"Connected line VAO initialised.");

        // The batch.
        if (batchVertices.size() < 8)
            batchVertices.resize(48, 0.0f);
        glGenVertexArrays(1, &batchVertexArray);
        glBindVertexArray(batchVertexArray);
        batchBuffer = makeArrayBuffer(batchVertices.data(), batchVertices.size() * sizeof(float), GL_STREAM_DRAW);
        enableFloatAttribute(positionAttribute, 2, 32, 0);
        enableFloatAttribute(texCoordAttribute, 2, 32, 8);
        enableFloatAttribute(colourAttribute, 4, 32, 16);
        glBindVertexArray(0);
        boundVertexArray = 0;
        batchVertices.clear();
        // Set so that the next drawBatch uploads whatever has been gathered.
        batchChanged = true;

        makeSpriteGeometry();
    }

    // The frame buffer's image needs a vertex array, so both features are required.
    if (canSupport(FrameBuffer) && vertexArrays)
        makeFrameBuffer();

    // Uses the drawing area's size and not the window's, so drawing coordinates stay in area units
    // whatever the viewport is.
    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();

    glDisable(GL_DEPTH_TEST);
    // The source is added at full weight, which suits premultiplied colours such as the batch's
    // (r·a, g·a, b·a, a).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    // On a repeated init the line image is already in the table and is not loaded twice.
    if (!images.find(defaultLineName))
    {
        ImageData line = Stb_imageLoader::loadFromMemory(defaultLineImagePng, defaultLineImageSize);
        loadSingleImage(line.pixels, line.width, line.height, defaultLineName);
    }
}

void GLESDrawer::makeFrameBuffer()
{
    // Fractional area sizes are truncated, so an area of 1280.6 gives a 1280-wide target.
    GLsizei width = (GLsizei)areaSize.x;
    GLsizei height = (GLsizei)areaSize.y;
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // A depth attachment, although init turns the depth test off.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The colour texture is RGBA8 with linear filtering and clamped edges.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

    // Registers the colour texture as an image covering the full texture, with u and v sizes of 1.
    // This lets it be drawn like any other image under frameBufferImageName.
    std::vector<ImageInfo> record(1);
    record[0].width = areaSize.x;
    record[0].height = areaSize.y;
    record[0].uSize = 1.0f;
    record[0].vSize = 1.0f;
    record[0].texture = texture;
    makeImageGeometry(record);
    // When the table refuses the insert, the quad just made for this record is freed again.
    if (!images.insert(frameBufferImageName, record[0]))
        freeImageGeometry(record[0]);

    // Only logged; the drawer carries on whatever the status.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        ZLOG(prefix << L"Frame buffer initialised.");
    else
        ZLOG(prefix << L"Could not create frame buffer.");
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The texture and frame buffer were bound directly, so the caches are cleared to match.
    resetBindingCaches();
    frameBufferMade = true;
}

// Does nothing.
void GLESDrawer::reserved(std::int32_t) {}

bool GLESDrawer::canSupport(DrawerFeature feature)
{
    // Makes sure GLEW is set up, so this can be asked before init.
    GlewInit::ensure(prefix);
    bool answer = false;
    switch (feature)
    {
    case Shaders:
        answer = GLEW_VERSION_2_0;
        ZLOG(prefix << L"canSupport(Shaders): " << (answer ? 1 : 0));
        break;
    case FrameBuffer:
        answer = contextHasFrameBuffers();
        ZLOG(prefix << L"canSupport(FrameBuffer): " << (answer ? 1 : 0));
        break;
    case VertexArrayObjects:
        answer = contextHasVertexArrays();
        ZLOG(prefix << L"canSupport(VertexArrayObjects): " << (answer ? 1 : 0));
        break;
    default:
        // Returns false for an unknown feature, without logging it.
        return false;
    }
    return answer;
}

// --- image table and geometry ---------------------------------------------

void GLESDrawer::makeImageGeometry(std::vector<ImageInfo>& records)
{
    // Without vertex array support, the records are left as they came.
    if (records.empty() || !contextHasVertexArrays())
        return;
    std::vector<float> vertices;
    vertices.reserve(records.size() * 16);
    for (const ImageInfo& r : records)
    {
        float uEnd = r.u + r.uSize, vEnd = r.v + r.vSize;
        // Four (x, y, u, v) vertices per record in strip order, with the image size in area units
        // and the texture rectangle of the image within its texture.
        vertices.insert(vertices.end(), {0.0f, 0.0f, r.u, r.v, 0.0f, r.height, r.u, vEnd, r.width, 0.0f, uEnd, r.v,
                                         r.width, r.height, uEnd, vEnd});
    }
    GLuint vertexArray = 0, buffer = 0;
    // All records share one vertex array and buffer. For three atlas entries that is 48 floats,
    // with first vertices 0, 4 and 8.
    makeTexturedGeometry(vertices, vertexArray, buffer);
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        records[i].vertexArray = vertexArray;
        records[i].vertexBuffer = buffer;
        records[i].firstVertex = (int)(4 * i);
    }
}

GLuint GLESDrawer::makeArrayBuffer(const void* data, std::size_t bytes, GLenum usage)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)bytes, data, usage);
    return buffer;
}

void GLESDrawer::enableFloatAttribute(int attribute, int components, int strideBytes, std::size_t offsetBytes)
{
    // With an array buffer bound, the pointer argument is a byte offset into that buffer.
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, strideBytes,
                          reinterpret_cast<const void*>(offsetBytes));
    glEnableVertexAttribArray(attribute);
}

void GLESDrawer::makeTexturedGeometry(const std::vector<float>& vertices, GLuint& vertexArray, GLuint& buffer)
{
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    buffer = makeArrayBuffer(vertices.data(), vertices.size() * sizeof(float), GL_STATIC_DRAW);
    // Four floats a vertex (16 bytes), with the texture coordinates at byte 8.
    enableFloatAttribute(positionAttribute, 2, 16, 0);
    enableFloatAttribute(texCoordAttribute, 2, 16, 8);
    glBindVertexArray(0);
    boundVertexArray = 0;
}

void GLESDrawer::freeImageGeometry(const ImageInfo& record)
{
    // Zero handles are skipped, which covers records that got no geometry.
    if (record.vertexBuffer)
    {
        GLuint buffer = record.vertexBuffer;
        glDeleteBuffers(1, &buffer);
    }
    if (record.vertexArray)
    {
        GLuint vertexArray = record.vertexArray;
        glDeleteVertexArrays(1, &vertexArray);
    }
}

void GLESDrawer::loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name)
{
    flushSprites();
    // Copied on every load, so the table filters with the drawer's current setting.
    images.linearFiltering = linearFiltering;
    images.loadSingleImage(pixels, width, height, name);
    // The table binds textures itself, so the cache may no longer match.
    resetBindingCaches();
}

void GLESDrawer::loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas)
{
    flushSprites();
    images.linearFiltering = linearFiltering;
    images.loadTextureAtlas(pixels, width, height, atlas);
    resetBindingCaches();
}

void GLESDrawer::releaseImage(const std::wstring& name)
{
    flushSprites();
    images.releaseImage(name);
    resetBindingCaches();
}

ImageInfo* GLESDrawer::getImageInfo(const std::wstring& name)
{
    return images.find(name);
}

void GLESDrawer::resetBindingCaches()
{
    boundTexture = 0;
    boundVertexArray = 0;
}

// --- text, through the text renderer ---------------------------------------

void GLESDrawer::drawText(const std::wstring& text_, const std::wstring& fontName, TextLayout& layout,
                          const TwoFloats& position, float maxWidth, int alignment, float scale, const float* colour,
                          float alpha)
{
    text.drawText(text_, fontName, layout, position, maxWidth, alignment, scale, colour, alpha);
}

void GLESDrawer::drawTextDirect(const std::wstring& text_, const std::wstring& fontName, const TwoFloats& position,
                                float maxWidth, int alignment, float scale, const float* colour, float alpha)
{
    text.drawTextDirect(text_, fontName, position, maxWidth, alignment, scale, colour, alpha);
}

void GLESDrawer::loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName)
{
    flushSprites();
    // Flushes first, because font loading uploads textures outside the drawing operations.
    text.loadFont(fileBaseName, pixelSize, fontName);
}

void GLESDrawer::releaseFont(const std::wstring& fontName)
{
    flushSprites();
    text.releaseFont(fontName);
}

GlyphMap::iterator GLESDrawer::onMissingGlyph(wchar_t character, GlyphMap* glyphs, const std::wstring& fontName)
{
    flushSprites();
    // The gathered sprites are drawn before the missing glyph is uploaded.
    return text.onMissingGlyph(character, glyphs, fontName);
}
