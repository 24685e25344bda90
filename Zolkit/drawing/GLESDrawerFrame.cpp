/*
 * Handles frame start and end, the model-view transforms, drawing areas, render targets and the
 * size queries. Each change to `modelview.current` is followed by an upload, because the selected
 * shader only sees the uniform. Every step that changes GL state (clearing, viewport, frame
 * buffer, reading pixels) first calls `flushSprites`, so quads gathered earlier draw under the
 * state they were gathered for. `drawToScreen` ends by calling `resetDrawingArea`, which brings
 * back the full viewport and the y-down projection.
 */
#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include "Zolkit/drawing/DrawingAreaFit.h"
#include "Zolkit/drawing/GLDrawerCommon.h"

// The shader drawer's frames, model-view transforms, drawing areas and render
// targets, and the size queries.

void GLESDrawer::uploadModelview()
{
    // Uploads to whichever program `selectedShader` returns, so after a shader switch the matrix
    // must be sent again.
    glUniformMatrix4fv(selectedShader().modelviewUniform, 1, GL_FALSE, modelview.current.m);
}

void GLESDrawer::uploadProjection()
{
    glUniformMatrix4fv(selectedShader().projectionUniform, 1, GL_FALSE, projection.current.m);
}

void GLESDrawer::beginFrame()
{
    // Quads gathered since the last flush are drawn before the clear, not wiped by it unseen.
    flushSprites();
    if (clearEachFrame)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    modelview.current.setIdentity();
    uploadModelview();
}

void GLESDrawer::endFrame()
{
    flushSprites();
    // Zero forces the next `bindTexture` to really bind, because its cache compares against this
    // value.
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
    flushSprites();
    GLDrawerCommon::readScreenPixels(windowSize, out);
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
    // Translating to the pivot, rotating and translating back turns the drawing around the pivot
    // instead of the origin. The angle is negated before rotating about z.
    modelview.translate(pivot.x, pivot.y, 0.0f);
    modelview.rotate(-angle, 0.0f, 0.0f, 1.0f);
    modelview.translate(-pivot.x, -pivot.y, 0.0f);
    uploadModelview();
}

void GLESDrawer::setDrawingArea(const TwoFloats& position, const TwoFloats& size)
{
    flushSprites();
    int rect[4];
    // `subViewport` writes x, y, width and height for the area inside `viewport`. The ortho
    // projection with bottom `size.y` and top 0 puts the area's origin at its top-left, with y
    // growing down.
    DrawingAreaFit::subViewport(viewport, areaSize, position, size, rect);
    glViewport(rect[0], rect[1], rect[2], rect[3]);
    projection.current.setOrtho(0.0f, size.x, size.y, 0.0f);
    uploadProjection();
}

void GLESDrawer::resetDrawingArea()
{
    flushSprites();
    glViewport((GLint)viewport[0], (GLint)viewport[1], (GLsizei)viewport[2], (GLsizei)viewport[3]);
    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();
}

void GLESDrawer::drawToFrameBuffer()
{
    flushSprites();
    // Without frame buffer support nothing is rebound, and drawing stays on the current target.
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
    flushSprites();
    if (contextHasFrameBuffers())
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Brings back the full viewport and projection that `drawToFrameBuffer` replaced.
    resetDrawingArea();
}

std::wstring GLESDrawer::getFrameBufferImageName()
{
    return frameBufferImageName;
}

const TwoFloats* GLESDrawer::getDrawingAreaSize()
{
    // Returns a pointer to the member itself, so it reflects later changes for as long as the
    // drawer lives.
    return &areaSize;
}

const TwoFloats* GLESDrawer::getWindowSize()
{
    return &windowSize;
}
