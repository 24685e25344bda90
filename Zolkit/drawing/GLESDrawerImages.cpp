/*
 * Draws images whole, turned, in part or tiled. Each public call looks the image up by name,
 * returns silently when it is absent, fills a `TexturedQuad` and hands it to `drawTexturedQuad`.
 * That function either gathers the quad into the sprite batch, with its vertices placed on the
 * CPU, or draws the quad's four-vertex strip with the selected shader. `bindTexture` and
 * `bindVertexArray` skip the GL call when the cached id already matches, so any code that binds
 * behind their back must update or clear `boundTexture` and `boundVertexArray`.
 */
#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

// The shader drawer's image operations: whole, turned, in part and tiled, all
// through one textured-quad sequence; and the binding caches they use.

void GLESDrawer::bindTexture(unsigned int texture)
{
    if (texture == boundTexture)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // A real bind also turns `zktTextureExists` back on. `fillRect` clears both that uniform and
    // `boundTexture`, so the next textured draw re-enables it here.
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
    // The colour is premultiplied by alpha: colour (1, 0.5, 0) with alpha 0.5 uploads (0.5, 0.25,
    // 0, 0.5).
    glUniform4f(selectedShader().colourUniform, colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha);
}

void GLESDrawer::uploadSubImageTexCoords(const float* coords)
{
    glBindBuffer(GL_ARRAY_BUFFER, subImageTexCoordBuffer);
    // 32 bytes are four (s, t) pairs. The store is reallocated empty before the copy, then filled.
    glBufferData(GL_ARRAY_BUFFER, 32, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, 32, coords);
}

void GLESDrawer::drawTexturedQuad(const ImageInfo& image, const TexturedQuad& quad, const float* colour, float alpha)
{
    // Decided once per quad. Without gathering, pending quads must be drawn first so the order on
    // screen is kept.
    const bool gather = gathersSprites();
    if (!gather)
        flushSprites();
    else if (quad.repeat)
    {
        // The wrap mode is the texture's: quads gathered before must still
        // draw with the one they had.
        flushSprites();
        bindTexture(image.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // Pushing lets the pop below restore the caller's model-view exactly.
    modelview.push();
    modelview.translate(quad.position.x, quad.position.y, 0.0f);
    if (quad.turned)
    {
        modelview.translate(quad.pivot.x, quad.pivot.y, 0.0f);
        modelview.rotate(-quad.angle, 0.0f, 0.0f, 1.0f);
        modelview.translate(-quad.pivot.x, -quad.pivot.y, 0.0f);
    }
    // Scale is applied after translate and rotate, so it acts in the quad's local frame, which is
    // why `drawImageRotated` pre-scales its pivot.
    if (quad.scale.x != 1.0f || quad.scale.y != 1.0f)
        modelview.scale(quad.scale.x, quad.scale.y, 1.0f);
    if (gather)
    {
        // The quad's own strip: the image's corners (or the unit square of
        // the sub-image operations) with its texture coordinates.
        const float uEnd = image.u + image.uSize, vEnd = image.v + image.vSize;
        // With explicit texture coordinates the quad is the unit square, and `quad.scale` supplies
        // the pixel size. Otherwise it spans the image's own width and height.
        const float w = quad.texCoords ? 1.0f : image.width;
        const float h = quad.texCoords ? 1.0f : image.height;
        const float* t = quad.texCoords;
        // The vertices are x, y, s, t in strip order: top-left, bottom-left, top-right,
        // bottom-right.
        const float strip[16] = {0.0f, 0.0f, t ? t[0] : image.u, t ? t[1] : image.v,
                                 0.0f, h,    t ? t[2] : image.u, t ? t[3] : vEnd,
                                 w,    0.0f, t ? t[4] : uEnd,    t ? t[5] : image.v,
                                 w,    h,    t ? t[6] : uEnd,    t ? t[7] : vEnd};
        const float rgba[4] = {colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha};
        gatherStrip(image.texture, strip, 4, rgba);
        // This path never uploaded the model-view, so popping alone restores it.
        modelview.pop();
        return;
    }
    uploadModelview();
    bindTexture(image.texture);
    if (quad.repeat)
    {
        // Always: the texture may have been bound (and cached) before it was
        // ever tiled, and clamped sampling would smear its edge instead of
        // repeating.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    bindVertexArray(quad.vertexArray);
    // The sub-image vertex array reads its texture coordinates from this buffer, so they are
    // replaced before each such draw.
    if (quad.texCoords)
        uploadSubImageTexCoords(quad.texCoords);
    setColour(colour, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, quad.firstVertex, 4);
    modelview.pop();
    // Re-uploads the restored matrix so that later drawing uses the caller's transform.
    uploadModelview();
}

void GLESDrawer::drawImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                           const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    TexturedQuad quad;
    quad.position = position;
    quad.scale = scale;
    quad.vertexArray = image->vertexArray;
    quad.firstVertex = image->firstVertex;
    drawTexturedQuad(*image, quad, colour, alpha);
}

void GLESDrawer::drawImageRotated(const std::wstring& name, const TwoFloats& position, float angle,
                                  const TwoFloats& pivot, const TwoFloats& scale, const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    TexturedQuad quad;
    quad.position = position;
    quad.scale = scale;
    quad.turned = true;
    quad.angle = angle;
    // The pivot is used before the scale in `drawTexturedQuad`, so it is given in scaled units:
    // pivot (8, 8) at scale 2 becomes (16, 16).
    quad.pivot = TwoFloats(pivot.x * scale.x, pivot.y * scale.y);
    quad.vertexArray = image->vertexArray;
    quad.firstVertex = image->firstVertex;
    drawTexturedQuad(*image, quad, colour, alpha);
}

void GLESDrawer::drawSubImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& subPosition,
                              const TwoFloats& subSize, const TwoFloats& scale, const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    // `subPosition` and `subSize` are fractions of the image's texture region. With u 0.5, uSize
    // 0.25, subPosition.x 0.5 and subSize.x 0.5, this gives s0 0.625 and s1 0.75.
    float s0 = image->u + subPosition.x * image->uSize;
    float s1 = image->u + (subPosition.x + subSize.x) * image->uSize;
    float t0 = image->v + subPosition.y * image->vSize;
    float t1 = image->v + (subPosition.y + subSize.y) * image->vSize;
    const float coords[8] = {s0, t0, s0, t1, s1, t0, s1, t1};
    TexturedQuad quad;
    quad.position = position;
    // Stretches the unit square to the part's pixel size: an image 64 wide at subSize.x 0.5 and
    // scale 1 gives 32.
    quad.scale = TwoFloats(scale.x * image->width * subSize.x, scale.y * image->height * subSize.y);
    quad.vertexArray = subImageVertexArray;
    quad.texCoords = coords;
    drawTexturedQuad(*image, quad, colour, alpha);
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
    // The origin and extent are raw texture coordinates, not relative to the image's region. With
    // the repeat wrap mode, an extent of 3 tiles the texture three times.
    const float coords[8] = {o.x, o.y, o.x, o.y + e.y, o.x + e.x, o.y, o.x + e.x, o.y + e.y};
    TexturedQuad quad;
    quad.position = position;
    // The unit square scaled by `size` makes `size` the on-screen size in pixels.
    quad.scale = size;
    quad.vertexArray = subImageVertexArray;
    quad.texCoords = coords;
    quad.repeat = true;
    drawTexturedQuad(*image, quad, colour, alpha);
}
