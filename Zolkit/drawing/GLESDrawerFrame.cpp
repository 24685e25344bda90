#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

// The shader drawer's frames, model-view transforms, drawing areas and render
// targets, and the size queries.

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
    if (contextHasFrameBuffers())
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
    if (contextHasFrameBuffers())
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
