#include "Zolkit/drawing/GLImmediateDrawer.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "Zolkit/AppSettings.h"
#include "Zolkit/drawing/DefaultLineImage.h"
#include "Zolkit/drawing/DrawingAreaFit.h"
#include "Zolkit/drawing/GLDrawerCommon.h"
#include "Zolkit/drawing/GlewInit.h"
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"
#include "Zolkit/helper/DebugLog.h"

// The fixed-function drawer's set-up, frames, transforms, drawing areas and
// render targets, the feature test and the image table. Drawing is in
// GLImmediateDrawerDrawing.cpp; fonts, text, shaders and blending in
// GLImmediateDrawerText.cpp.

namespace
{
const wchar_t* const defaultLineName = L"-default-line-";
const wchar_t* const frameBufferImageName = L"-frame-buffer-image-";
// Degrees per radian, as a single-precision constant.
const float degreesPerRadian = 57.295776f;
}

GLImmediateDrawer::Capabilities GLImmediateDrawer::Capabilities::fromContext()
{
    Capabilities c;
    c.frameBuffer = GLEW_EXT_framebuffer_object;
    c.multitexture = GLEW_ARB_multitexture;
    c.shaders = GLEW_VERSION_2_0;
    c.blendEquation = GLEW_VERSION_1_4 || GLEW_ARB_imaging;
    c.vertexArrays = GLEW_VERSION_3_0 || GLEW_ARB_vertex_array_object;
    return c;
}

GLImmediateDrawer::GLImmediateDrawer()
    : areaSize(1280.0f, 720.0f),
      windowSize(1280.0f, 720.0f),
      viewport{0.0f, 0.0f, 0.0f, 0.0f},
      images(prefix, L"loadSingleImage() could not load image << ", L"loadTextureAtlas() could not load image << "),
      fonts(prefix, *this, images)
{
    shaderPrograms.emplace(L"", ImmediateShaderProgram());
}

// The GL context is deleted before the drawer: no GL call here.
GLImmediateDrawer::~GLImmediateDrawer() = default;

void GLImmediateDrawer::setCapabilities(const Capabilities& capabilities)
{
    injectedCaps = capabilities;
    caps = capabilities;
}

GLImmediateDrawer::Capabilities GLImmediateDrawer::capabilities()
{
    if (injectedCaps)
        return *injectedCaps;
    // Asked before init: GLEW through the one initialiser of the process.
    if (!GlewInit::ensure(prefix))
        return Capabilities();
    return Capabilities::fromContext();
}

// --- set-up -----------------------------------------------------------------

void GLImmediateDrawer::init(int windowWidth, int windowHeight, const AppSettings* settings)
{
    int areaWidth = settings ? settings->drawingAreaWidth : 1280;
    int areaHeight = settings ? settings->drawingAreaHeight : 720;
    int mode = settings ? settings->drawingAreaMode : KeepRatio;
    DrawingAreaFit fit = DrawingAreaFit::compute(windowWidth, windowHeight, areaWidth, areaHeight, mode, prefix);
    windowSize = fit.windowSize;
    areaSize = fit.areaSize;

    // Every init asks GLEW again; the answer is logged and init goes on.
    bool glew = GlewInit::initialise(prefix);
    caps = injectedCaps ? *injectedCaps : (glew ? Capabilities::fromContext() : Capabilities());
    GLDrawerCommon::logImplementation(prefix);

    // Only logged: whether a 2048 x 2048 texture is possible.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 2048, 2048, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint proxyWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    ZLOG(prefix << L"GL_TEXTURE_WIDTH = " << proxyWidth);

    GLDrawerCommon::applyFit(fit, windowWidth, windowHeight);
    viewport[0] = fit.viewportX;
    viewport[1] = fit.viewportY;
    viewport[2] = fit.viewportWidth;
    viewport[3] = fit.viewportHeight;

    // Without the EXT entry points there is no frame buffer and no
    // "-frame-buffer-image-": drawing stays on the window, and the log says
    // so, as a screen drawn that way looks different.
    if (caps.frameBuffer)
        makeFrameBuffer();
    else
        ZLOG(prefix << L"No frame buffer support (EXT_framebuffer_object missing); drawing meant for the frame "
                       L"buffer goes to the window.");

    setProjection(areaSize.x, areaSize.y);
    glLoadIdentity();

    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    if (!images.find(defaultLineName))
    {
        ImageData line = Stb_imageLoader::loadFromMemory(defaultLineImagePng, defaultLineImageSize);
        loadSingleImage(line.pixels, line.width, line.height, defaultLineName);
    }
}

void GLImmediateDrawer::makeFrameBuffer()
{
    GLsizei width = (GLsizei)areaSize.x;
    GLsizei height = (GLsizei)areaSize.y;
    glGenFramebuffersEXT(1, &frameBuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);
    GLuint depth = 0;
    glGenRenderbuffersEXT(1, &depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);

    // The texture is the area's size, not padded: the whole of it is the image.
    ImageInfo record;
    record.width = areaSize.x;
    record.height = areaSize.y;
    record.uSize = 1.0f;
    record.vSize = 1.0f;
    record.texture = texture;
    images.insert(frameBufferImageName, record);

    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT)
        ZLOG(prefix << L"Frame buffer initialised.");
    else
        ZLOG(prefix << L"Could not create frame buffer.");
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    boundTexture = 0;
}

void GLImmediateDrawer::setProjection(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, height, 0.0);
    glMatrixMode(GL_MODELVIEW);
}

void GLImmediateDrawer::reserved(std::int32_t) {}

bool GLImmediateDrawer::canSupport(DrawerFeature feature)
{
    bool answer = false;
    switch (feature)
    {
    case Shaders:
        answer = capabilities().shaders;
        ZLOG(prefix << L"canSupport(Shaders): " << (answer ? 1 : 0));
        break;
    case FrameBuffer:
        answer = capabilities().frameBuffer;
        ZLOG(prefix << L"canSupport(FrameBuffer): " << (answer ? 1 : 0));
        break;
    case VertexArrayObjects:
        answer = capabilities().vertexArrays;
        ZLOG(prefix << L"canSupport(VertexArrayObjects): " << (answer ? 1 : 0));
        break;
    default:
        return false;
    }
    return answer;
}

// --- frames and transforms --------------------------------------------------

void GLImmediateDrawer::beginFrame()
{
    if (clearEachFrame)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void GLImmediateDrawer::endFrame()
{
    boundTexture = 0;
}

void GLImmediateDrawer::setClearEachFrame(bool clear)
{
    clearEachFrame = clear;
}

void GLImmediateDrawer::readScreenPixels(std::vector<unsigned char>& out)
{
    GLDrawerCommon::readScreenPixels(windowSize, out);
}

void GLImmediateDrawer::translate(const TwoFloats& offset)
{
    glTranslatef(offset.x, offset.y, 0.0f);
}

void GLImmediateDrawer::scale(const TwoFloats& factors)
{
    glScalef(factors.x, factors.y, 0.0f);
}

void GLImmediateDrawer::rotate(float angle, const TwoFloats& pivot)
{
    // With y downwards a positive angle turns clockwise on the screen.
    glTranslatef(pivot.x, pivot.y, 0.0f);
    glRotatef(angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
    glTranslatef(-pivot.x, -pivot.y, 0.0f);
}

// --- drawing areas and targets ----------------------------------------------

void GLImmediateDrawer::setDrawingArea(const TwoFloats& position, const TwoFloats& size)
{
    int rect[4];
    DrawingAreaFit::subViewport(viewport, areaSize, position, size, rect);
    glViewport(rect[0], rect[1], rect[2], rect[3]);
    setProjection(size.x, size.y);
}

void GLImmediateDrawer::resetDrawingArea()
{
    glViewport((GLint)viewport[0], (GLint)viewport[1], (GLsizei)viewport[2], (GLsizei)viewport[3]);
    setProjection(areaSize.x, areaSize.y);
}

void GLImmediateDrawer::drawToFrameBuffer()
{
    // Without a frame buffer drawing stays on the window, as it was.
    if (!caps.frameBuffer)
        return;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    GLsizei width = (GLsizei)areaSize.x;
    GLsizei height = (GLsizei)areaSize.y;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    // y grows upwards inside the frame buffer, so its texture (first row at
    // the bottom) comes out upright when drawn as an image. The model-view
    // stays as it is.
    gluOrtho2D(0.0, (GLdouble)width, 0.0, (GLdouble)height);
    glMatrixMode(GL_MODELVIEW);
}

void GLImmediateDrawer::drawToScreen()
{
    if (caps.frameBuffer)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    resetDrawingArea();
}

std::wstring GLImmediateDrawer::getFrameBufferImageName()
{
    return frameBufferImageName;
}

const TwoFloats* GLImmediateDrawer::getDrawingAreaSize()
{
    return &areaSize;
}

const TwoFloats* GLImmediateDrawer::getWindowSize()
{
    return &windowSize;
}

// --- the image table --------------------------------------------------------

// Uploads and deletes bind textures of their own: the cache forgets.
void GLImmediateDrawer::loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name)
{
    images.linearFiltering = linearFiltering;
    images.loadSingleImage(pixels, width, height, name);
    boundTexture = 0;
}

void GLImmediateDrawer::loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas)
{
    images.linearFiltering = linearFiltering;
    images.loadTextureAtlas(pixels, width, height, atlas);
    boundTexture = 0;
}

void GLImmediateDrawer::releaseImage(const std::wstring& name)
{
    images.releaseImage(name);
    boundTexture = 0;
}

ImageInfo* GLImmediateDrawer::getImageInfo(const std::wstring& name)
{
    return images.find(name);
}
