#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Zolkit/drawing/DefaultLineImage.h"
#include "Zolkit/drawing/DrawingAreaFit.h"
#include "Zolkit/drawing/GLESDefaultShader.h"
#include "Zolkit/drawing/GlewInit.h"
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"
#include "Zolkit/AppSettings.h"

namespace
{
const wchar_t* const prefix = L"GLESDrawer: ";
const wchar_t* const defaultShaderName = L"-default-shader-";
const wchar_t* const defaultLineName = L"-default-line-";
const wchar_t* const frameBufferImageName = L"-frame-buffer-image-";

std::wstring glText(GLenum name)
{
    std::wstring out;
    const GLubyte* text = glGetString(name);
    if (text)
        UTF8File::charToWstring(reinterpret_cast<const char*>(text), out);
    return out;
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    UTF8File::wstringToChar(text, out, true);
    return out;
}

// GLSL 1.50 or newer, read from the context's version string ("1.50",
// "4.50 (Compatibility Profile) Mesa ...").
bool hasGlsl150()
{
    const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION);
    if (!text)
        return false;
    int major = 0, minor = 0;
    if (std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return false;
    return major > 1 || (major == 1 && minor >= 50);
}

bool hasFrameBuffers()
{
    return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object;
}

bool hasVertexArrays()
{
    return GLEW_VERSION_3_0 || GLEW_ARB_vertex_array_object;
}

const float unitSquare[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
}

GLESDrawer::GLESDrawer()
    : areaSize(1280.0f, 720.0f),
      windowSize(1280.0f, 720.0f),
      viewport{0.0f, 0.0f, 0.0f, 0.0f},
      images(L"GLESDrawer: ", L"Could not load image ", L"Could not load image << ")
{
    ShaderProgram none;
    none.projectionUniform = -1;
    none.modelviewUniform = -1;
    none.colourUniform = -1;
    none.baseTextureUniform = -1;
    none.textureExistsUniform = -1;
    none.useVertexColourUniform = -1;
    shaderPrograms.emplace(L"", none);
    images.makeGeometry = [this](std::vector<ImageInfo>& records) { makeImageGeometry(records); };
    images.freeGeometry = [this](const ImageInfo& record) { freeImageGeometry(record); };
}

// The GL context is deleted before the drawer: no GL call here.
GLESDrawer::~GLESDrawer() = default;

bool GLESDrawer::isSupported()
{
    if (!GlewInit::ensure(prefix))
        return false;
    return GLEW_VERSION_2_0 && hasVertexArrays() && (GLEW_VERSION_3_2 || hasGlsl150());
}

// --- set-up -----------------------------------------------------------------

void GLESDrawer::init(int windowWidth, int windowHeight, const AppSettings* settings)
{
    int areaWidth = settings ? settings->drawingAreaWidth : 1280;
    int areaHeight = settings ? settings->drawingAreaHeight : 720;
    int mode = settings ? settings->drawingAreaMode : KeepRatio;
    DrawingAreaFit fit = DrawingAreaFit::compute(windowWidth, windowHeight, areaWidth, areaHeight, mode, prefix);
    windowSize = fit.windowSize;
    areaSize = fit.areaSize;

    GlewInit::ensure(prefix);
    ZLOG(prefix << L"OpenGL implementation = " << glText(GL_VENDOR) << L" : " << glText(GL_RENDERER) << L" : "
                << glText(GL_VERSION));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    ZLOG(prefix << L"GL_MAX_TEXTURE_SIZE = " << maxTexture);

    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (fit.letterboxed)
        glViewport((GLint)fit.viewportX, (GLint)fit.viewportY, (GLsizei)fit.viewportWidth,
                   (GLsizei)fit.viewportHeight);
    viewport[0] = fit.viewportX;
    viewport[1] = fit.viewportY;
    viewport[2] = fit.viewportWidth;
    viewport[3] = fit.viewportHeight;

    ZLOG(prefix << L"Loading default shader.");
    if (loadShader(glesDefaultVertexShader, glesDefaultFragmentShader, defaultShaderName))
    {
        ZLOG(prefix << L"Default shader loaded.");
        useShader(defaultShaderName);
    }
    else
        ZLOG(prefix << L"Could not load default shader. Will not be able to draw anything :(");

    bool vertexArrays = canSupport(VertexArrayObjects);
    if (vertexArrays)
    {
        // fillRect / fillRectGradient: unit square, per-vertex colours.
        glGenVertexArrays(1, &rectVertexArray);
        glBindVertexArray(rectVertexArray);
        makeArrayBuffer(unitSquare, sizeof(unitSquare), GL_STATIC_DRAW);
        enableFloatAttribute(positionAttribute, 2, 8, 0);
        const float black[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        rectColourBuffer = makeArrayBuffer(black, sizeof(black), GL_STREAM_DRAW);
        enableFloatAttribute(colourAttribute, 4, 16, 0);
        glBindVertexArray(0);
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
        for (int i = 0; i < 32; ++i)
            linesTexCoords.insert(linesTexCoords.end(), {0, 0, 1, 0, 0, 1, 1, 1});
        linesVertices.clear();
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
        batchChanged = true;
    }

    if (canSupport(FrameBuffer) && vertexArrays)
        makeFrameBuffer();

    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();

    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    if (!images.find(defaultLineName))
    {
        ImageData line = Stb_imageLoader::loadFromMemory(defaultLineImagePng, defaultLineImageSize);
        loadSingleImage(line.pixels, line.width, line.height, defaultLineName);
    }
}

void GLESDrawer::makeFrameBuffer()
{
    GLsizei width = (GLsizei)areaSize.x;
    GLsizei height = (GLsizei)areaSize.y;
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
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
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

    std::vector<ImageInfo> record(1);
    record[0].width = areaSize.x;
    record[0].height = areaSize.y;
    record[0].uSize = 1.0f;
    record[0].vSize = 1.0f;
    record[0].texture = texture;
    makeImageGeometry(record);
    if (!images.insert(frameBufferImageName, record[0]))
        freeImageGeometry(record[0]);

    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        ZLOG(prefix << L"Frame buffer initialised.");
    else
        ZLOG(prefix << L"Could not create frame buffer.");
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resetBindingCaches();
    frameBufferMade = true;
}

void GLESDrawer::reserved(std::int32_t) {}

bool GLESDrawer::canSupport(DrawerFeature feature)
{
    GlewInit::ensure(prefix);
    bool answer = false;
    switch (feature)
    {
    case Shaders:
        answer = GLEW_VERSION_2_0;
        ZLOG(prefix << L"canSupport(Shaders): " << (answer ? 1 : 0));
        break;
    case FrameBuffer:
        answer = hasFrameBuffers();
        ZLOG(prefix << L"canSupport(FrameBuffer): " << (answer ? 1 : 0));
        break;
    case VertexArrayObjects:
        answer = hasVertexArrays();
        ZLOG(prefix << L"canSupport(VertexArrayObjects): " << (answer ? 1 : 0));
        break;
    default:
        return false;
    }
    return answer;
}

// --- images -----------------------------------------------------------------

void GLESDrawer::makeImageGeometry(std::vector<ImageInfo>& records)
{
    if (records.empty() || !hasVertexArrays())
        return;
    std::vector<float> vertices;
    vertices.reserve(records.size() * 16);
    for (const ImageInfo& r : records)
    {
        float uEnd = r.u + r.uSize, vEnd = r.v + r.vSize;
        vertices.insert(vertices.end(), {0.0f, 0.0f, r.u, r.v, 0.0f, r.height, r.u, vEnd, r.width, 0.0f, uEnd, r.v,
                                         r.width, r.height, uEnd, vEnd});
    }
    GLuint vertexArray = 0, buffer = 0;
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
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, strideBytes,
                          reinterpret_cast<const void*>(offsetBytes));
    glEnableVertexAttribArray(attribute);
}

void GLESDrawer::makeTexturedGeometry(const std::vector<float>& vertices, GLuint& vertexArray, GLuint& buffer)
{
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    buffer = makeArrayBuffer(vertices.data(), vertices.size() * sizeof(float), GL_STATIC_DRAW);
    enableFloatAttribute(positionAttribute, 2, 16, 0);
    enableFloatAttribute(texCoordAttribute, 2, 16, 8);
    glBindVertexArray(0);
    boundVertexArray = 0;
}

void GLESDrawer::freeImageGeometry(const ImageInfo& record)
{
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
    images.linearFiltering = linearFiltering;
    images.loadSingleImage(pixels, width, height, name);
    resetBindingCaches();
}

void GLESDrawer::loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas)
{
    images.linearFiltering = linearFiltering;
    images.loadTextureAtlas(pixels, width, height, atlas);
    resetBindingCaches();
}

void GLESDrawer::releaseImage(const std::wstring& name)
{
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

// --- shaders and blending ---------------------------------------------------

void GLESDrawer::printInfoLog(unsigned int object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    ZLOG(L"infologLength = " << length);
    if (length <= 0)
        return;
    std::vector<char> text((std::size_t)length + 1, '\0');
    GLsizei written = 0;
    if (isProgram)
        glGetProgramInfoLog(object, length, &written, text.data());
    else
        glGetShaderInfoLog(object, length, &written, text.data());
    std::wstring wide;
    UTF8File::charToWstring(std::string(text.data()), wide);
    ZLOG(wide);
}

ShaderProgram& GLESDrawer::selectedShader()
{
    if (!currentShader)
        currentShader = &shaderPrograms[currentShaderName];
    return *currentShader;
}

const ShaderProgram* GLESDrawer::findShader(const std::wstring& name) const
{
    auto it = shaderPrograms.find(name);
    return it == shaderPrograms.end() ? nullptr : &it->second;
}

bool GLESDrawer::loadShader(const std::wstring& vertexSource, const std::wstring& fragmentSource,
                            const std::wstring& name)
{
    ZLOG(prefix << L"Loading shader " << name);
    if (!canSupport(Shaders))
    {
        ZLOG(prefix << L"System does not support shaders. Shader " << name << L" not loaded.");
        return false;
    }
    glUseProgram(0);
    std::string vertexText = utf8(vertexSource);
    std::string fragmentText = utf8(fragmentSource);
    const char* vertexPtr = vertexText.c_str();
    const char* fragmentPtr = fragmentText.c_str();

    GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vertexShader, 1, &vertexPtr, nullptr);
    glShaderSource(fragmentShader, 1, &fragmentPtr, nullptr);
    glCompileShader(vertexShader);
    glCompileShader(fragmentShader);

    bool ok = true;
    GLint status = 0;
    glGetShaderiv(vertexShader, GL_COMPILE_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not compile Vertex shader " << name);
        ok = false;
    }
    glGetShaderiv(fragmentShader, GL_COMPILE_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not compile Fragment shader " << name);
        ok = false;
    }

    // Puts the selected program back after a failure (loading began with 0).
    auto restoreSelection = [this]() {
        if (!currentShaderName.empty())
            glUseProgram(selectedShader().program);
    };

    GLuint program = glCreateProgram();
    if (program == 0)
    {
        ZLOG(prefix << L"Could not create shader program for shader " << name);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        restoreSelection();
        return false;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glBindAttribLocation(program, 0, "zktVertexPosition");
    glBindAttribLocation(program, 1, "zktBaseTexCoords");
    glBindAttribLocation(program, 2, "zktVertexColour");
    positionAttribute = 0;
    texCoordAttribute = 1;
    colourAttribute = 2;
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not link shader " << name);
        ok = false;
    }

    ZLOG(L"Vertex shader infolog for " << name);
    printInfoLog(vertexShader, false);
    ZLOG(L"Fragment shader infolog for " << name);
    printInfoLog(fragmentShader, false);
    ZLOG(L"Shader program infolog for " << name);
    printInfoLog(program, true);

    if (!ok)
    {
        // A shader that does not build is not registered: free what was made.
        glDeleteProgram(program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        restoreSelection();
        return false;
    }

    glUseProgram(program);
    ShaderProgram record;
    record.program = program;
    record.projectionUniform = glGetUniformLocation(program, "zktProjectionMatrix");
    record.modelviewUniform = glGetUniformLocation(program, "zktModelviewMatrix");
    record.colourUniform = glGetUniformLocation(program, "zktColour");
    record.baseTextureUniform = glGetUniformLocation(program, "zktBaseTexture");
    record.textureExistsUniform = glGetUniformLocation(program, "zktTextureExists");
    record.useVertexColourUniform = glGetUniformLocation(program, "zktUseVertexColour");
    // The drawing operations expect these between operations.
    glUniform1f(record.textureExistsUniform, 1.0f);
    glUniform1f(record.useVertexColourUniform, 0.0f);
    shaderPrograms.emplace(name, record);
    currentShader = nullptr;
    ZLOG(prefix << L"Shader " << name << L" loaded.");

    resetDrawingArea();
    if (!currentShaderName.empty())
        glUseProgram(selectedShader().program);
    return true;
}

void GLESDrawer::useShader(const std::wstring& name)
{
    currentShaderName = name.empty() ? std::wstring(defaultShaderName) : name;
    currentShader = nullptr;
    glUseProgram(selectedShader().program);
}

void GLESDrawer::addShaderUniform(const std::wstring& uniformName)
{
    ShaderProgram& shader = selectedShader();
    shader.uniforms[uniformName] = glGetUniformLocation(shader.program, utf8(uniformName).c_str());
    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();
    modelview.current.setIdentity();
    uploadModelview();
}

void GLESDrawer::setShaderUniform(const std::wstring& uniformName, float value)
{
    ShaderProgram& shader = selectedShader();
    auto it = shader.uniforms.find(uniformName);
    if (it == shader.uniforms.end())
        return;
    glUniform1f(it->second, value);
}

void GLESDrawer::releaseShader(const std::wstring& name)
{
    ZLOG(prefix << L"Releasing shader " << name);
    auto it = shaderPrograms.find(name);
    if (it == shaderPrograms.end())
    {
        ZLOG(prefix << L"Could not find shader " << name << L" to release.");
        return;
    }
    glDeleteProgram(it->second.program);
    shaderPrograms.erase(it);
    currentShader = nullptr;
    ZLOG(prefix << L"Shader " << name << L" released.");
}

void GLESDrawer::setBlendMode(int mode)
{
    if (mode == 0)
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
        return;
    }
    if (mode == 1)
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBlendEquation(GL_FUNC_ADD);
        return;
    }
    auto it = customBlendModes.find(mode);
    if (it == customBlendModes.end() || !it->second)
    {
        ZLOG(prefix << L"Could not find custom blend mode: " << mode);
        return;
    }
    it->second->apply();
}

void GLESDrawer::addCustomBlendMode(int mode, CustomBlendMode* blendMode)
{
    customBlendModes.emplace(mode, blendMode);
}

// --- frames, transforms, areas ---------------------------------------------

void GLESDrawer::uploadModelview()
{
    glUniformMatrix4fv(selectedShader().modelviewUniform, 1, GL_FALSE, modelview.current.m);
}

void GLESDrawer::uploadProjection()
{
    glUniformMatrix4fv(selectedShader().projectionUniform, 1, GL_FALSE, projection.current.m);
}

void GLESDrawer::beginFrame()
{
    if (clearEachFrame)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    modelview.current.setIdentity();
    uploadModelview();
}

void GLESDrawer::endFrame()
{
    boundTexture = 0;
    modelview.reset();
    text.endFrame();
}

void GLESDrawer::setClearEachFrame(bool clear)
{
    clearEachFrame = clear;
}

void GLESDrawer::readScreenPixels(std::vector<unsigned char>& out)
{
    int width = (int)windowSize.x;
    int height = (int)windowSize.y;
    std::size_t n = (std::size_t)height * (std::size_t)width * 3;
    glFinish();
    out.assign(n, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, out.data());
}

void GLESDrawer::translate(const TwoFloats& offset)
{
    modelview.translate(offset.x, offset.y, 0.0f);
    uploadModelview();
}

void GLESDrawer::scale(const TwoFloats& factors)
{
    modelview.scale(factors.x, factors.y, 0.0f);
    uploadModelview();
}

void GLESDrawer::rotate(float angle, const TwoFloats& pivot)
{
    modelview.translate(pivot.x, pivot.y, 0.0f);
    modelview.rotate(-angle, 0.0f, 0.0f, 1.0f);
    modelview.translate(-pivot.x, -pivot.y, 0.0f);
    uploadModelview();
}

void GLESDrawer::setDrawingArea(const TwoFloats& position, const TwoFloats& size)
{
    float vx = viewport[0], vy = viewport[1], vw = viewport[2], vh = viewport[3];
    int h = (int)(vh * (size.y / areaSize.y));
    int w = (int)(vw * (size.x / areaSize.x));
    int x = (int)(position.x / areaSize.x * vw) + (int)vx;
    int y = (int)vy + (int)vh - (int)(position.y / areaSize.y * vh) - h;
    glViewport(x, y, w, h);
    projection.current.setOrtho(0.0f, size.x, size.y, 0.0f);
    uploadProjection();
}

void GLESDrawer::resetDrawingArea()
{
    glViewport((GLint)viewport[0], (GLint)viewport[1], (GLsizei)viewport[2], (GLsizei)viewport[3]);
    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();
}

void GLESDrawer::drawToFrameBuffer()
{
    if (hasFrameBuffers())
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    modelview.current.setIdentity();
    glViewport(0, 0, (GLsizei)areaSize.x, (GLsizei)areaSize.y);
    // y grows upwards inside the frame buffer, so its texture (first row at
    // the bottom) comes out upright when drawn as an image.
    projection.current.setOrtho(0.0f, areaSize.x, 0.0f, areaSize.y);
    uploadProjection();
}

void GLESDrawer::drawToScreen()
{
    if (hasFrameBuffers())
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resetDrawingArea();
}

std::wstring GLESDrawer::getFrameBufferImageName()
{
    return frameBufferImageName;
}

const TwoFloats* GLESDrawer::getDrawingAreaSize()
{
    return &areaSize;
}

const TwoFloats* GLESDrawer::getWindowSize()
{
    return &windowSize;
}

// --- drawing ----------------------------------------------------------------

void GLESDrawer::bindTexture(unsigned int texture)
{
    if (texture == boundTexture)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(selectedShader().textureExistsUniform, 1.0f);
    boundTexture = texture;
}

void GLESDrawer::bindVertexArray(unsigned int vertexArray)
{
    if (vertexArray == boundVertexArray)
        return;
    glBindVertexArray(vertexArray);
    boundVertexArray = vertexArray;
}

void GLESDrawer::setColour(const float* colour, float alpha)
{
    glUniform4f(selectedShader().colourUniform, colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha);
}

void GLESDrawer::drawImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                           const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    modelview.push();
    modelview.translate(position.x, position.y, 0.0f);
    if (scale.x != 1.0f || scale.y != 1.0f)
        modelview.scale(scale.x, scale.y, 1.0f);
    uploadModelview();
    bindTexture(image->texture);
    bindVertexArray(image->vertexArray);
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, image->firstVertex, 4);
    modelview.pop();
    uploadModelview();
}

void GLESDrawer::drawImageRotated(const std::wstring& name, const TwoFloats& position, float angle,
                                  const TwoFloats& pivot, const TwoFloats& scale, const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    modelview.push();
    modelview.translate(position.x, position.y, 0.0f);
    modelview.translate(pivot.x * scale.x, pivot.y * scale.y, 0.0f);
    modelview.rotate(-angle, 0.0f, 0.0f, 1.0f);
    modelview.translate(-pivot.x * scale.x, -pivot.y * scale.y, 0.0f);
    if (scale.x != 1.0f || scale.y != 1.0f)
        modelview.scale(scale.x, scale.y, 1.0f);
    uploadModelview();
    bindTexture(image->texture);
    bindVertexArray(image->vertexArray);
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, image->firstVertex, 4);
    modelview.pop();
    uploadModelview();
}

void GLESDrawer::uploadSubImageTexCoords(const float* coords)
{
    glBindBuffer(GL_ARRAY_BUFFER, subImageTexCoordBuffer);
    glBufferData(GL_ARRAY_BUFFER, 32, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, 32, coords);
}

void GLESDrawer::drawSubImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& subPosition,
                              const TwoFloats& subSize, const TwoFloats& scale, const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    float s0 = image->u + subPosition.x * image->uSize;
    float s1 = image->u + (subPosition.x + subSize.x) * image->uSize;
    float t0 = image->v + subPosition.y * image->vSize;
    float t1 = image->v + (subPosition.y + subSize.y) * image->vSize;
    const float coords[8] = {s0, t0, s0, t1, s1, t0, s1, t1};
    modelview.push();
    modelview.translate(position.x, position.y, 0.0f);
    modelview.scale(scale.x * image->width * subSize.x, scale.y * image->height * subSize.y, 1.0f);
    uploadModelview();
    bindTexture(image->texture);
    bindVertexArray(subImageVertexArray);
    uploadSubImageTexCoords(coords);
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    modelview.pop();
    uploadModelview();
}

void GLESDrawer::drawTiledImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& size,
                                const TwoFloats& textureOrigin, const TwoFloats& textureExtent, const float* colour,
                                float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    const TwoFloats& o = textureOrigin;
    const TwoFloats& e = textureExtent;
    const float coords[8] = {o.x, o.y, o.x, o.y + e.y, o.x + e.x, o.y, o.x + e.x, o.y + e.y};
    modelview.push();
    modelview.translate(position.x, position.y, 0.0f);
    modelview.scale(size.x, size.y, 1.0f);
    uploadModelview();
    bindTexture(image->texture);
    // Always: the texture may have been bound (and cached) before it was ever
    // tiled, and clamped sampling would smear its edge instead of repeating.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    bindVertexArray(subImageVertexArray);
    uploadSubImageTexCoords(coords);
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    modelview.pop();
    uploadModelview();
}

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
    text.loadFont(fileBaseName, pixelSize, fontName);
}

void GLESDrawer::releaseFont(const std::wstring& fontName)
{
    text.releaseFont(fontName);
}

GlyphMap::iterator GLESDrawer::onMissingGlyph(wchar_t character, GlyphMap* glyphs, const std::wstring& fontName)
{
    return text.onMissingGlyph(character, glyphs, fontName);
}

ImageInfo* GLESDrawer::findLineImage(const std::wstring& lineImage)
{
    ImageInfo* image = images.find(lineImage);
    if (!image)
        image = images.find(defaultLineName);
    return image;
}

void GLESDrawer::lineRows(const ImageInfo& image, float& rowN, float& rowO)
{
    float a = image.height > 0.0f ? image.vSize / image.height : 0.0f;
    if (image.height < 2.0f)
        a *= 0.5f;
    rowN = image.v + a;
    rowO = image.v + image.vSize - a;
}

void GLESDrawer::drawLine(const std::wstring& lineImage, const TwoFloats& from, const TwoFloats& to,
                          const float* colour, float alpha)
{
    TwoFloats d = to - from;
    float angle = std::atan2(d.x, d.y);
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    const ImageInfo* image = findLineImage(lineImage);
    if (!image || image->height <= 0.0f)
        return;
    float hw = image->width * 0.5f;
    if (image->texture != boundTexture)
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        boundTexture = image->texture;
    }
    bindVertexArray(image->vertexArray);
    modelview.push();
    modelview.translate(from.x - hw, from.y, 0.0f);
    modelview.translate(hw, 0.0f, 0.0f);
    modelview.rotate(angle, 0.0f, 0.0f, 1.0f);
    modelview.translate(-hw, 0.0f, 0.0f);
    modelview.scale(1.0f, length / image->height, 0.0f);
    uploadModelview();
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, image->firstVertex, 4);
    modelview.pop();
    uploadModelview();
}

namespace
{
// The shortest of the per-point lists sets how many points can be drawn.
std::size_t usablePoints(const std::vector<TwoFloats>& points, const std::vector<float>& widths,
                         const std::vector<ColourRGB>& colours, const std::vector<float>& alphas)
{
    return std::min(std::min(points.size(), widths.size()), std::min(colours.size(), alphas.size()));
}

TwoFloats normalOf(const TwoFloats& from, const TwoFloats& to)
{
    TwoFloats d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length == 0.0f)
        return TwoFloats(0.0f, 0.0f);
    return TwoFloats(d.y / length, -d.x / length);
}

// Normal used at point i of n: its outgoing segment's, the last point the last segment's.
TwoFloats pointNormal(const std::vector<TwoFloats>& points, std::size_t i, std::size_t n)
{
    if (i + 1 < n)
        return normalOf(points[i], points[i + 1]);
    return normalOf(points[n - 2], points[n - 1]);
}
}

void GLESDrawer::drawConnectedLines(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                    const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                    const std::vector<float>& alphas)
{
    std::size_t n = usablePoints(points, widths, colours, alphas);
    if (n < 2)
        return;
    const ImageInfo* image = findLineImage(lineImage);
    if (!image)
        return;
    if (image->texture != boundTexture)
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        boundTexture = image->texture;
    }
    bindVertexArray(linesVertexArray);

    if (linesVertices.size() < n * 12)
        linesVertices.resize(n * 12, 0.0f);
    if (linesTexCoords.size() < n * 4)
        linesTexCoords.resize(n * 4, 0.0f);

    // Even points sample row N, odd points row O; an odd last point gets its
    // row too.
    float rowN = 0.0f, rowO = 0.0f;
    lineRows(*image, rowN, rowO);
    float uLeft = image->u, uRight = image->u + image->uSize;
    for (std::size_t i = 0; i < n; ++i)
    {
        float row = (i % 2 == 0) ? rowN : rowO;
        float* t = &linesTexCoords[i * 4];
        t[0] = uLeft;
        t[1] = row;
        t[2] = uRight;
        t[3] = row;
    }
    glBindBuffer(GL_ARRAY_BUFFER, linesTexCoordBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(linesTexCoords.size() * sizeof(float)), linesTexCoords.data(),
                 GL_STREAM_DRAW);

    for (std::size_t i = 0; i < n; ++i)
    {
        TwoFloats m = pointNormal(points, i, n);
        float w = widths[i];
        float a = alphas[i];
        const ColourRGB& c = colours[i];
        float* v = &linesVertices[i * 12];
        v[0] = points[i].x - m.x * w;
        v[1] = points[i].y - m.y * w;
        v[2] = c[0] * a;
        v[3] = c[1] * a;
        v[4] = c[2] * a;
        v[5] = a;
        v[6] = points[i].x + m.x * w;
        v[7] = points[i].y + m.y * w;
        v[8] = c[0] * a;
        v[9] = c[1] * a;
        v[10] = c[2] * a;
        v[11] = a;
    }
    GLsizeiptr bytes = (GLsizeiptr)(n * 12 * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, linesVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, linesVertices.data());

    ShaderProgram& shader = selectedShader();
    glUniform1f(shader.useVertexColourUniform, 1.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, (GLsizei)(2 * n));
    glUniform1f(shader.useVertexColourUniform, 0.0f);
}

void GLESDrawer::fillRect(const TwoFloats& position, const TwoFloats& size, const float* colour, float alpha)
{
    ShaderProgram& shader = selectedShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTexture = 0;
    modelview.push();
    modelview.translate(position.x, position.y, 0.0f);
    modelview.scale(size.x, size.y, 1.0f);
    uploadModelview();
    glUniform1f(shader.textureExistsUniform, 0.0f);
    glUniform1f(shader.useVertexColourUniform, 0.0f);
    setColour(colour, alpha);
    bindVertexArray(rectVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glUniform1f(shader.textureExistsUniform, 1.0f);
    modelview.pop();
    uploadModelview();
}

void GLESDrawer::fillRectGradient(const TwoFloats& position, const TwoFloats& size, const float* colourTop,
                                  const float* colourBottom, float alphaTop, float alphaBottom)
{
    const float top[4] = {colourTop[0] * alphaTop, colourTop[1] * alphaTop, colourTop[2] * alphaTop, alphaTop};
    const float bottom[4] = {colourBottom[0] * alphaBottom, colourBottom[1] * alphaBottom,
                             colourBottom[2] * alphaBottom, alphaBottom};
    float colours[16];
    for (int k = 0; k < 4; ++k)
    {
        const float* c = (k % 2 == 0) ? top : bottom;
        for (int j = 0; j < 4; ++j)
            colours[k * 4 + j] = c[j];
    }
    ShaderProgram& shader = selectedShader();
    modelview.push();
    modelview.translate(position.x, position.y, 0.0f);
    modelview.scale(size.x, size.y, 1.0f);
    uploadModelview();
    glUniform1f(shader.textureExistsUniform, 0.0f);
    glUniform1f(shader.useVertexColourUniform, 1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, rectColourBuffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, 64, colours);
    bindVertexArray(rectVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glUniform1f(shader.useVertexColourUniform, 0.0f);
    glUniform1f(shader.textureExistsUniform, 1.0f);
    modelview.pop();
    uploadModelview();
}

// --- the batch --------------------------------------------------------------

namespace
{
void appendVertex(std::vector<float>& out, float x, float y, float s, float t, const float* rgba)
{
    out.insert(out.end(), {x, y, s, t, rgba[0], rgba[1], rgba[2], rgba[3]});
}
}

void GLESDrawer::addImageQuadToBatch(const std::wstring& name, const TwoFloats* corners, const float* colour,
                                     float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image || !corners)
        return;
    if (batchVertices.empty())
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        glUniform1f(selectedShader().textureExistsUniform, 1.0f);
        boundTexture = image->texture;
        batchTexture = image->texture;
    }
    float uEnd = image->u + image->uSize, vEnd = image->v + image->vSize;
    const float rgba[4] = {colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha};
    appendVertex(batchVertices, corners[0].x, corners[0].y, image->u, image->v, rgba);
    appendVertex(batchVertices, corners[0].x, corners[0].y, image->u, image->v, rgba);
    appendVertex(batchVertices, corners[1].x, corners[1].y, image->u, vEnd, rgba);
    appendVertex(batchVertices, corners[2].x, corners[2].y, uEnd, image->v, rgba);
    appendVertex(batchVertices, corners[3].x, corners[3].y, uEnd, vEnd, rgba);
    appendVertex(batchVertices, corners[3].x, corners[3].y, uEnd, vEnd, rgba);
    batchSize += 2;
    batchChanged = true;
}

void GLESDrawer::addImageToBatch(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                                 const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    float x0 = position.x, y0 = position.y;
    float x1 = x0 + scale.x * image->width, y1 = y0 + scale.y * image->height;
    const TwoFloats corners[4] = {TwoFloats(x0, y0), TwoFloats(x0, y1), TwoFloats(x1, y0), TwoFloats(x1, y1)};
    addImageQuadToBatch(name, corners, colour, alpha);
}

void GLESDrawer::addConnectedLinesToBatch(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                          const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                          const std::vector<float>& alphas)
{
    std::size_t n = usablePoints(points, widths, colours, alphas);
    const ImageInfo* image = images.find(lineImage);
    if (!image || n < 2)
        return;
    if (batchVertices.empty())
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        glUniform1f(selectedShader().textureExistsUniform, 1.0f);
        boundTexture = image->texture;
        batchTexture = image->texture;
    }
    float rowN = 0.0f, rowO = 0.0f;
    lineRows(*image, rowN, rowO);
    float uLeft = image->u, uRight = image->u + image->uSize;
    for (std::size_t i = 0; i < n; ++i)
    {
        TwoFloats m = pointNormal(points, i, n);
        float w = widths[i];
        float a = alphas[i];
        const float rgba[4] = {colours[i][0] * a, colours[i][1] * a, colours[i][2] * a, a};
        float row = (i % 2 == 0) ? rowN : rowO;
        float lx = points[i].x - m.x * w, ly = points[i].y - m.y * w;
        float rx = points[i].x + m.x * w, ry = points[i].y + m.y * w;
        if (i == 0)
            appendVertex(batchVertices, lx, ly, uLeft, row, rgba);
        appendVertex(batchVertices, lx, ly, uLeft, row, rgba);
        appendVertex(batchVertices, rx, ry, uRight, row, rgba);
        if (i + 1 == n)
            appendVertex(batchVertices, rx, ry, uRight, row, rgba);
    }
    batchSize += (int)(2 * n);
    batchChanged = true;
}

void GLESDrawer::drawBatch()
{
    if (batchVertices.empty())
        return;
    bindVertexArray(batchVertexArray);
    if (batchChanged)
    {
        GLsizeiptr bytes = (GLsizeiptr)(batchVertices.size() * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, batchBuffer);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batchVertices.data());
        batchChanged = false;
    }
    // The batch draws with its first piece's texture and the transform in
    // force now, whatever was drawn since the pieces were added.
    bindTexture(batchTexture);
    uploadModelview();
    ShaderProgram& shader = selectedShader();
    glUniform1f(shader.useVertexColourUniform, 1.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, (GLsizei)(batchVertices.size() / 8));
    glUniform1f(shader.useVertexColourUniform, 0.0f);
}

void GLESDrawer::clearBatch()
{
    batchVertices.clear();
    batchSize = 0;
    batchChanged = true;
}

int GLESDrawer::getBatchSize()
{
    return batchSize;
}
