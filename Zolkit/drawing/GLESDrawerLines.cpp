/*
 * Draws single lines, thick polylines and filled rectangles. `drawLine` stretches and turns a line
 * image along the segment. `drawConnectedLines` builds one triangle strip with two vertices per
 * point, carrying per-point width, colour and alpha, in vectors and buffers reused across calls.
 * The rectangle fills scale `rectVertexArray` by the size. Each call first draws any gathered
 * sprites, keeps `boundTexture` and `boundVertexArray` in step with its binds, and sets
 * `zktTextureExists` back to 1 and `zktUseVertexColour` back to 0 afterwards.
 */
#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include <cmath>

#include "Zolkit/drawing/LineGeometry.h"

// The shader drawer's lines, thick polylines and rectangles.

ImageInfo* GLESDrawer::findLineImage(const std::wstring& lineImage)
{
    // Falls back to the default line image. The result can still be null when that image is absent
    // too.
    ImageInfo* image = images.find(lineImage);
    if (!image)
        image = images.find(defaultLineName);
    return image;
}

void GLESDrawer::drawLine(const std::wstring& lineImage, const TwoFloats& from, const TwoFloats& to,
                          const float* colour, float alpha)
{
    flushSprites();
    TwoFloats d = to - from;
    // `atan2(x, y)` measures the angle from the +y axis, because the image's height is what gets
    // stretched along the segment.
    float angle = std::atan2(d.x, d.y);
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    const ImageInfo* image = findLineImage(lineImage);
    // A zero height would divide by zero in the stretch below.
    if (!image || image->height <= 0.0f)
        return;
    float hw = image->width * 0.5f;
    // Binds directly rather than through `bindTexture`, so `zktTextureExists` is left as it is.
    if (image->texture != boundTexture)
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        boundTexture = image->texture;
    }
    bindVertexArray(image->vertexArray);
    modelview.push();
    // Together these place the middle of the image's top edge at `from` and rotate around that
    // point.
    modelview.translate(from.x - hw, from.y, 0.0f);
    modelview.translate(hw, 0.0f, 0.0f);
    modelview.rotate(angle, 0.0f, 0.0f, 1.0f);
    modelview.translate(-hw, 0.0f, 0.0f);
    // Stretches the height to the segment length: an image 16 high and a length of 100 give a
    // factor of 6.25.
    modelview.scale(1.0f, length / image->height, 0.0f);
    uploadModelview();
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, image->firstVertex, 4);
    modelview.pop();
    uploadModelview();
}

void GLESDrawer::drawConnectedLines(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                    const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                    const std::vector<float>& alphas)
{
    flushSprites();
    // `n` is how many points `usablePoints` allows. Fewer than two draw nothing.
    std::size_t n = LineGeometry::usablePoints(points, widths, colours, alphas);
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

    // Both vectors only grow. They hold 12 floats per point (two vertices of x, y, r, g, b, a) and
    // 4 texture coordinates per point (two s, t pairs).
    if (linesVertices.size() < n * 12)
        linesVertices.resize(n * 12, 0.0f);
    if (linesTexCoords.size() < n * 4)
        linesTexCoords.resize(n * 4, 0.0f);

    // Even points sample row N, odd points row O; an odd last point gets its
    // row too.
    float rowN = 0.0f, rowO = 0.0f;
    LineGeometry::textureRows(*image, rowN, rowO);
    float uLeft = image->u, uRight = image->u + image->uSize;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Within each pair, the left u goes on the minus-normal side and the right u on the plus
        // side.
        float row = (i % 2 == 0) ? rowN : rowO;
        float* t = &linesTexCoords[i * 4];
        t[0] = uLeft;
        t[1] = row;
        t[2] = uRight;
        t[3] = row;
    }
    glBindBuffer(GL_ARRAY_BUFFER, linesTexCoordBuffer);
    // Uploads the whole vector, which may be longer than `n * 4` after a larger earlier call.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(linesTexCoords.size() * sizeof(float)), linesTexCoords.data(),
                 GL_STREAM_DRAW);

    for (std::size_t i = 0; i < n; ++i)
    {
        // Each point emits two vertices, offset by `width` along the normal on either side.
        TwoFloats m = LineGeometry::pointNormal(points, i, n);
        float w = widths[i];
        float a = alphas[i];
        const ColourRGB& c = colours[i];
        float* v = &linesVertices[i * 12];
        v[0] = points[i].x - m.x * w;
        v[1] = points[i].y - m.y * w;
        // Colours are premultiplied by alpha, as `setColour` does for whole shapes.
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
    // Only the `n` points' vertices are uploaded. The strip then has 2n vertices.
    GLsizeiptr bytes = (GLsizeiptr)(n * 12 * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, linesVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, linesVertices.data());

    ShaderProgram& shader = selectedShader();
    // Per-vertex colour is on only for this draw. The current model-view applies as it was last
    // uploaded.
    glUniform1f(shader.useVertexColourUniform, 1.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, (GLsizei)(2 * n));
    glUniform1f(shader.useVertexColourUniform, 0.0f);
}

void GLESDrawer::fillRect(const TwoFloats& position, const TwoFloats& size, const float* colour, float alpha)
{
    flushSprites();
    ShaderProgram& shader = selectedShader();
    // Unbinding and clearing the cache makes the next `bindTexture` rebind and switch
    // `zktTextureExists` back on.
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
    // Texturing is expected on between operations.
    glUniform1f(shader.textureExistsUniform, 1.0f);
    modelview.pop();
    uploadModelview();
}

void GLESDrawer::fillRectGradient(const TwoFloats& position, const TwoFloats& size, const float* colourTop,
                                  const float* colourBottom, float alphaTop, float alphaBottom)
{
    flushSprites();
    const float top[4] = {colourTop[0] * alphaTop, colourTop[1] * alphaTop, colourTop[2] * alphaTop, alphaTop};
    const float bottom[4] = {colourBottom[0] * alphaBottom, colourBottom[1] * alphaBottom,
                             colourBottom[2] * alphaBottom, alphaBottom};
    float colours[16];
    // Even strip vertices get the top colour and odd ones the bottom, so `colours` holds top,
    // bottom, top, bottom.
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
    // 64 bytes are four vertices of four floats each.
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, 64, colours);
    bindVertexArray(rectVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glUniform1f(shader.useVertexColourUniform, 0.0f);
    glUniform1f(shader.textureExistsUniform, 1.0f);
    modelview.pop();
    uploadModelview();
}
