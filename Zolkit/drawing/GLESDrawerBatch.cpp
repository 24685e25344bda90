/*
 * Gathers textured quads and polylines into one CPU-side triangle strip of eight-float vertices:
 * x, y, s, t, then a premultiplied RGBA. The first piece added to an empty batch fixes the
 * texture. Each piece starts and ends with a repeated vertex, so the degenerate triangles between
 * pieces let them all share one strip. drawBatch uploads the strip only after a change and draws
 * it with vertex colours switched on. The batch stays filled until clearBatch.
 */
#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include "Zolkit/drawing/LineGeometry.h"

// The shader drawer's batch: quads and polylines gathered into one triangle
// strip, uploaded after a change and drawn with one call.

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
    flushSprites();
    const ImageInfo* image = images.find(name);
    if (!image || !corners)
        return;
    // Only the first piece binds and records a texture. Later pieces use it whatever their own
    // image is.
    if (batchVertices.empty())
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        glUniform1f(selectedShader().textureExistsUniform, 1.0f);
        boundTexture = image->texture;
        batchTexture = image->texture;
    }
    float uEnd = image->u + image->uSize, vEnd = image->v + image->vSize;
    // Premultiplied to match the drawer's blend: colour (1, 0.5, 0) at alpha 0.5 gives (0.5, 0.25,
    // 0, 0.5).
    const float rgba[4] = {colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha};
    // The corners go in strip order: top-left, bottom-left, top-right, bottom-right. The first and
    // last vertices appear twice, which gives six vertices (48 floats) per quad.
    appendVertex(batchVertices, corners[0].x, corners[0].y, image->u, image->v, rgba);
    appendVertex(batchVertices, corners[0].x, corners[0].y, image->u, image->v, rgba);
    appendVertex(batchVertices, corners[1].x, corners[1].y, image->u, vEnd, rgba);
    appendVertex(batchVertices, corners[2].x, corners[2].y, uEnd, image->v, rgba);
    appendVertex(batchVertices, corners[3].x, corners[3].y, uEnd, vEnd, rgba);
    appendVertex(batchVertices, corners[3].x, corners[3].y, uEnd, vEnd, rgba);
    // Adds 2 per quad, while six vertices are appended.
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
    // For a 32 by 16 image at (10, 20) with scale (2, 1), the corners span (10, 20) to (74, 36).
    float x1 = x0 + scale.x * image->width, y1 = y0 + scale.y * image->height;
    const TwoFloats corners[4] = {TwoFloats(x0, y0), TwoFloats(x0, y1), TwoFloats(x1, y0), TwoFloats(x1, y1)};
    addImageQuadToBatch(name, corners, colour, alpha);
}

void GLESDrawer::addConnectedLinesToBatch(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                          const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                          const std::vector<float>& alphas)
{
    flushSprites();
    // Only this many leading points are used, and a line needs at least two.
    std::size_t n = LineGeometry::usablePoints(points, widths, colours, alphas);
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
    LineGeometry::textureRows(*image, rowN, rowO);
    float uLeft = image->u, uRight = image->u + image->uSize;
    for (std::size_t i = 0; i < n; ++i)
    {
        TwoFloats m = LineGeometry::pointNormal(points, i, n);
        float w = widths[i];
        float a = alphas[i];
        const float rgba[4] = {colours[i][0] * a, colours[i][1] * a, colours[i][2] * a, a};
        // Even and odd points alternate between the two texture rows.
        float row = (i % 2 == 0) ? rowN : rowO;
        // Each point gives a left and a right vertex, offset by its width along the normal in each
        // direction.
        float lx = points[i].x - m.x * w, ly = points[i].y - m.y * w;
        float rx = points[i].x + m.x * w, ry = points[i].y + m.y * w;
        if (i == 0)
            appendVertex(batchVertices, lx, ly, uLeft, row, rgba);
        appendVertex(batchVertices, lx, ly, uLeft, row, rgba);
        appendVertex(batchVertices, rx, ry, uRight, row, rgba);
        if (i + 1 == n)
            appendVertex(batchVertices, rx, ry, uRight, row, rgba);
    }
    // Adds two per point and leaves out the repeated vertices: three points append eight vertices
    // and add 6.
    batchSize += (int)(2 * n);
    batchChanged = true;
}

void GLESDrawer::drawBatch()
{
    flushSprites();
    if (batchVertices.empty())
        return;
    bindVertexArray(batchVertexArray);
    if (batchChanged)
    {
        GLsizeiptr bytes = (GLsizeiptr)(batchVertices.size() * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, batchBuffer);
        // Replaces the whole store at the current size before writing, so a batch larger than the
        // last upload still fits.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batchVertices.data());
        batchChanged = false;
    }
    // The batch draws with its first piece's texture and the transform in
    // force now, whatever was drawn since the pieces were added.
    bindTexture(batchTexture);
    uploadModelview();
    ShaderProgram& shader = selectedShader();
    // Switched on only for this draw, so other draws keep the uniform colour.
    glUniform1f(shader.useVertexColourUniform, 1.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, (GLsizei)(batchVertices.size() / 8));
    glUniform1f(shader.useVertexColourUniform, 0.0f);
}

void GLESDrawer::clearBatch()
{
    // The batch texture is not reset. The next piece added to the empty batch rebinds and records
    // its own texture.
    batchVertices.clear();
    batchSize = 0;
    batchChanged = true;
}

int GLESDrawer::getBatchSize()
{
    // This count only goes back to zero in clearBatch; drawBatch leaves it and the vertices in
    // place.
    return batchSize;
}
