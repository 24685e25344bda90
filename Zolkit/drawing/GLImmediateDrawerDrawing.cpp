/*
 * Image operations fill a TexturedQuad with corners, texture coordinates and placement, and
 * drawTexturedQuad turns it into one GL_QUADS primitive: push and place the model-view, bind
 * through the boundTexture cache, run the shader hook, set a premultiplied colour, emit the
 * corners, pop. Lines look up their image with a fallback to "-default-line-", and thick polylines
 * give each inner segment per-point widths and colours. Rectangles bind texture 0 and reset
 * boundTexture. Any bind made outside these helpers must also set boundTexture to 0, or a later
 * bind of the same name is wrongly skipped. The batch calls draw straight away and keep nothing.
 */
#include "Zolkit/drawing/GLImmediateDrawer.h"

#include <GL/glew.h>

#include <cmath>

#include "Zolkit/drawing/LineGeometry.h"

// The fixed-function drawer's drawing: images through one textured-quad
// sequence, lines, thick polylines, rectangles, and the batch, which draws at
// once.

namespace
{
const wchar_t* const defaultLineName = L"-default-line-";
// Turns the radian angles callers pass into the degrees glRotatef takes.
const float degreesPerRadian = 57.295776f;
}

// --- common steps -----------------------------------------------------------

void GLImmediateDrawer::bindImageTexture(unsigned int texture)
{
    // A texture bound elsewhere without resetting boundTexture would make this skip a bind that is
    // needed.
    if (texture == boundTexture)
        return;
    // Unit 0 is picked only when ARB_multitexture exists; otherwise no unit is selected.
    if (caps.multitexture)
        glActiveTextureARB(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture = texture;
}

// Shares the boundTexture cache but selects no unit, so it binds on whichever unit is active.
void GLImmediateDrawer::bindLineTexture(unsigned int texture)
{
    if (texture == boundTexture)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture = texture;
}

// The constructor stores an entry under the empty name with program 0, so the default shader is
// found but does nothing in shaderHook.
GLImmediateDrawer::ImmediateShaderProgram* GLImmediateDrawer::findSelectedShader()
{
    auto it = shaderPrograms.find(currentShaderName);
    return it == shaderPrograms.end() ? nullptr : &it->second;
}

// Points the custom program's "base" sampler at unit 0 before each draw; it is skipped without GL
// 2.0, without a linked program or when "base" was not found.
void GLImmediateDrawer::shaderHook()
{
    if (currentShaderName.empty() || !caps.shaders)
        return;
    const ImmediateShaderProgram* shader = findSelectedShader();
    if (shader && shader->program != 0 && shader->baseUniform >= 0)
        glUniform1i(shader->baseUniform, 0);
}

// With multitexture the coordinate goes explicitly to unit 0, the unit bindImageTexture selects.
void GLImmediateDrawer::texCoord(float s, float t)
{
    if (caps.multitexture)
        glMultiTexCoord2fARB(GL_TEXTURE0, s, t);
    else
        glTexCoord2f(s, t);
}

// Premultiplied to match glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA) from init: colour (1, 0.5, 0)
// at alpha 0.5 gives (0.5, 0.25, 0, 0.5).
void GLImmediateDrawer::setColour(const float* colour, float alpha)
{
    glColor4f(colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha);
}

// Matrices apply in reverse, so a corner is scaled first, then turned about the pivot, then moved
// to position; that is why drawImageRotated passes a pivot already scaled.
void GLImmediateDrawer::drawTexturedQuad(const ImageInfo& image, const TexturedQuad& quad, const float* colour,
                                         float alpha)
{
    if (quad.placed)
    {
        glPushMatrix();
        glTranslatef(quad.position.x, quad.position.y, 0.0f);
        if (quad.turned)
        {
            glTranslatef(quad.pivot.x, quad.pivot.y, 0.0f);
            glRotatef(quad.angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
            glTranslatef(-quad.pivot.x, -quad.pivot.y, 0.0f);
        }
        glScalef(quad.scale.x, quad.scale.y, 1.0f);
    }
    bindImageTexture(image.texture);
    if (quad.repeat)
    {
        // Always: the texture may have been bound (and cached) before it was
        // ever tiled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // The hook runs after the bind so the sampler reads the texture just bound on unit 0.
    shaderHook();
    setColour(colour, alpha);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k)
    {
        texCoord(quad.texCoords[k].x, quad.texCoords[k].y);
        glVertex2f(quad.corners[k].x, quad.corners[k].y);
    }
    glEnd();
    // Pops only when the matching push above happened, keeping the model-view stack balanced.
    if (quad.placed)
        glPopMatrix();
}

// --- images -----------------------------------------------------------------

namespace
{
// The image's quad from (0, 0) to (width, height), corners top-left,
// top-right, bottom-right, bottom-left, with the texture rectangle s0..s1,
// t0..t1.
void fillQuad(TwoFloats* corners, TwoFloats* texCoords, float width, float height, float s0, float t0, float s1,
              float t1)
{
    // y grows downwards, so corner 0 is the top-left. For an image 64 x 32 with u 0.5, uSize 0.25,
    // v 0, vSize 0.5, drawImage passes s 0.5..0.75 and t 0..0.5.
    corners[0] = TwoFloats(0.0f, 0.0f);
    corners[1] = TwoFloats(width, 0.0f);
    corners[2] = TwoFloats(width, height);
    corners[3] = TwoFloats(0.0f, height);
    texCoords[0] = TwoFloats(s0, t0);
    texCoords[1] = TwoFloats(s1, t0);
    texCoords[2] = TwoFloats(s1, t1);
    texCoords[3] = TwoFloats(s0, t1);
}
}

void GLImmediateDrawer::drawImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                                  const float* colour, float alpha)
{
    // An unknown name draws nothing; the same holds for every image operation below.
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    TexturedQuad quad;
    quad.position = position;
    quad.scale = scale;
    fillQuad(quad.corners, quad.texCoords, image->width, image->height, image->u, image->v, image->u + image->uSize,
             image->v + image->vSize);
    drawTexturedQuad(*image, quad, colour, alpha);
}

void GLImmediateDrawer::drawImageRotated(const std::wstring& name, const TwoFloats& position, float angle,
                                         const TwoFloats& pivot, const TwoFloats& scale, const float* colour,
                                         float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    TexturedQuad quad;
    quad.position = position;
    quad.turned = true;
    quad.angle = angle;
    // Rotation acts on scaled corners, so the pivot is scaled too: pivot (32, 16) at scale (2, 2)
    // becomes (64, 32), the centre of a 64 x 32 image drawn at double size.
    quad.pivot = TwoFloats(pivot.x * scale.x, pivot.y * scale.y);
    quad.scale = scale;
    fillQuad(quad.corners, quad.texCoords, image->width, image->height, image->u, image->v, image->u + image->uSize,
             image->v + image->vSize);
    drawTexturedQuad(*image, quad, colour, alpha);
}

void GLImmediateDrawer::drawSubImage(const std::wstring& name, const TwoFloats& position,
                                     const TwoFloats& subPosition, const TwoFloats& subSize, const TwoFloats& scale,
                                     const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    // subPosition and subSize are fractions of the image. For an image 64 wide with u 0 and uSize
    // 0.5, subPosition.x 0.5 and subSize.x 0.25 give w 16, s0 0.25, s1 0.375.
    float w = subSize.x * image->width;
    float h = image->height * subSize.y;
    float s0 = image->uSize * subPosition.x + image->u;
    float t0 = subPosition.y * image->vSize + image->v;
    float s1 = s0 + image->uSize * subSize.x;
    float t1 = t0 + image->vSize * subSize.y;
    TexturedQuad quad;
    quad.position = position;
    quad.scale = scale;
    fillQuad(quad.corners, quad.texCoords, w, h, s0, t0, s1, t1);
    drawTexturedQuad(*image, quad, colour, alpha);
}

void GLImmediateDrawer::drawTiledImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& size,
                                       const TwoFloats& textureOrigin, const TwoFloats& textureExtent,
                                       const float* colour, float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image)
        return;
    // Whole-texture coordinates, drawn where it stands (no push).
    const TwoFloats& o = textureOrigin;
    const TwoFloats& e = textureExtent;
    TexturedQuad quad;
    // Corners are placed in absolute coordinates, so only the current model-view transforms them.
    quad.placed = false;
    quad.repeat = true;
    quad.corners[0] = position;
    quad.corners[1] = TwoFloats(position.x + size.x, position.y);
    quad.corners[2] = position + size;
    quad.corners[3] = TwoFloats(position.x, position.y + size.y);
    // An extent beyond 1 repeats the texture: extent (3, 2) shows it three times across and twice
    // down.
    quad.texCoords[0] = o;
    quad.texCoords[1] = TwoFloats(o.x + e.x, o.y);
    quad.texCoords[2] = o + e;
    quad.texCoords[3] = TwoFloats(o.x, o.y + e.y);
    drawTexturedQuad(*image, quad, colour, alpha);
}

// --- lines and rectangles ---------------------------------------------------

const ImageInfo* GLImmediateDrawer::findLineImage(const std::wstring& lineImage)
{
    // Returns null only when neither the named image nor the default line image is loaded.
    const ImageInfo* image = images.find(lineImage);
    if (!image)
        image = images.find(defaultLineName);
    return image;
}

void GLImmediateDrawer::drawLine(const std::wstring& lineImage, const TwoFloats& from, const TwoFloats& to,
                                 const float* colour, float alpha)
{
    TwoFloats d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A line of no length has no direction to be 8 units wide across.
    if (length == 0.0f)
        return;
    const ImageInfo* image = findLineImage(lineImage);
    if (!image)
        return;
    // The perpendicular has length 4, so the line is 8 units wide. From (0, 0) to (10, 0): d (10,
    // 0), n (0, 4), and the corners are (0, 4), (10, 4), (10, -4), (0, -4).
    TwoFloats n(-d.y * 4.0f / length, d.x * 4.0f / length);
    bindLineTexture(image->texture);
    shaderHook();
    setColour(colour, alpha);
    // The whole texture: s across the line, t along it from from to to.
    glBegin(GL_QUADS);
    texCoord(0.0f, 0.0f);
    glVertex2f(from.x + n.x, from.y + n.y);
    texCoord(0.0f, 1.0f);
    glVertex2f(to.x + n.x, to.y + n.y);
    texCoord(1.0f, 1.0f);
    glVertex2f(to.x - n.x, to.y - n.y);
    texCoord(1.0f, 0.0f);
    glVertex2f(from.x - n.x, from.y - n.y);
    glEnd();
}

void GLImmediateDrawer::drawConnectedLines(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                           const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                           const std::vector<float>& alphas)
{
    // Only the inner segments are drawn (point 1 to point n - 2): the first
    // and last points only give the direction at the two ends.
    std::size_t n = LineGeometry::usablePoints(points, widths, colours, alphas);
    // At least four usable points are needed for one inner segment: with four, only points 1 to 2
    // are drawn.
    if (n < 4)
        return;
    const ImageInfo* image = findLineImage(lineImage);
    if (!image)
        return;
    bindLineTexture(image->texture);
    shaderHook();

    float rowTop = 0.0f, rowBottom = 0.0f;
    LineGeometry::textureRows(*image, rowTop, rowBottom);
    float uLeft = image->u, uRight = image->u + image->uSize;
    auto colourAt = [&](std::size_t i) {
        const float a = alphas[i];
        glColor4f(colours[i][0] * a, colours[i][1] * a, colours[i][2] * a, a);
    };

    // The segment from point i to i + 1 starts on the normal of the segment before it and ends on
    // the normal of the segment after it, each scaled by that point's width.
    TwoFloats nPrev = LineGeometry::normal(points[0], points[1]);
    glBegin(GL_QUADS);
    for (std::size_t i = 1; i < n - 2; ++i)
    {
        TwoFloats nNext = LineGeometry::normal(points[i + 1], points[i + 2]);
        // atan2 of the normals' difference reaches ±pi only when the x difference is zero and the
        // y difference negative, and then this segment's quad is skipped. Equal normals give
        // atan2(0, 0) = 0 and are drawn.
        if (std::fabs(std::atan2(nNext.x - nPrev.x, nNext.y - nPrev.y)) < 3.141592f)
        {
            const TwoFloats& p = points[i];
            const TwoFloats& q = points[i + 1];
            const float w = widths[i], wNext = widths[i + 1];
            // Start-edge vertices take point i's colour and end-edge vertices point i + 1's;
            // colourAt(i) is set again before the last vertex, because the current colour is still
            // point i + 1's.
            colourAt(i);
            texCoord(uLeft, rowTop);
            glVertex2f(p.x - w * nPrev.x, p.y - w * nPrev.y);
            colourAt(i + 1);
            texCoord(uLeft, rowBottom);
            glVertex2f(q.x - wNext * nNext.x, q.y - wNext * nNext.y);
            texCoord(uRight, rowBottom);
            glVertex2f(q.x + wNext * nNext.x, q.y + wNext * nNext.y);
            colourAt(i);
            texCoord(uRight, rowTop);
            glVertex2f(p.x + w * nPrev.x, p.y + w * nPrev.y);
        }
        // Advances even for a skipped quad, so the next segment starts on the right normal.
        nPrev = nNext;
    }
    glEnd();
}

void GLImmediateDrawer::fillRect(const TwoFloats& position, const TwoFloats& size, const float* colour, float alpha)
{
    // Texture 0 holds no image: the rectangle shows the plain colour.
    if (caps.multitexture)
        glActiveTextureARB(GL_TEXTURE0);
    // Binding 0 also invalidates the cache, so the next image bind is not skipped.
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTexture = 0;
    setColour(colour, alpha);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(position.x, position.y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(position.x + size.x, position.y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(position.x + size.x, position.y + size.y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(position.x, position.y + size.y);
    glEnd();
}

void GLImmediateDrawer::fillRectGradient(const TwoFloats& position, const TwoFloats& size, const float* colourTop,
                                         const float* colourBottom, float alphaTop, float alphaBottom)
{
    if (caps.multitexture)
        glActiveTextureARB(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTexture = 0;
    // Smooth shading blends the top colour into the bottom one.
    glBegin(GL_QUADS);
    // Colours may change between vertices inside glBegin and glEnd, which is what gives each edge
    // its own colour.
    setColour(colourTop, alphaTop);
    glVertex2f(position.x, position.y);
    glVertex2f(position.x + size.x, position.y);
    setColour(colourBottom, alphaBottom);
    glVertex2f(position.x + size.x, position.y + size.y);
    glVertex2f(position.x, position.y + size.y);
    glEnd();
}

// --- the batch draws at once ------------------------------------------------

void GLImmediateDrawer::addImageToBatch(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                                        const float* colour, float alpha)
{
    // Draws immediately, so nothing is queued for drawBatch.
    drawImage(name, position, scale, colour, alpha);
}

void GLImmediateDrawer::addConnectedLinesToBatch(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                                 const std::vector<float>& widths,
                                                 const std::vector<ColourRGB>& colours,
                                                 const std::vector<float>& alphas)
{
    drawConnectedLines(lineImage, points, widths, colours, alphas);
}

void GLImmediateDrawer::addImageQuadToBatch(const std::wstring& name, const TwoFloats* corners, const float* colour,
                                            float alpha)
{
    const ImageInfo* image = images.find(name);
    if (!image || !corners)
        return;
    // corners: the image's top-left, top-right, bottom-left, bottom-right.
    float uEnd = image->u + image->uSize, vEnd = image->v + image->vSize;
    TexturedQuad quad;
    quad.corners[0] = corners[0];
    quad.corners[1] = corners[1];
    quad.corners[2] = corners[3];
    quad.corners[3] = corners[2];
    quad.texCoords[0] = TwoFloats(image->u, image->v);
    quad.texCoords[1] = TwoFloats(uEnd, image->v);
    quad.texCoords[2] = TwoFloats(uEnd, vEnd);
    quad.texCoords[3] = TwoFloats(image->u, vEnd);
    drawTexturedQuad(*image, quad, colour, alpha);
}

// Both are empty because every add call has already drawn.
void GLImmediateDrawer::drawBatch() {}

void GLImmediateDrawer::clearBatch() {}

int GLImmediateDrawer::getBatchSize()
{
    // Always 0, as nothing is ever queued.
    return 0;
}
