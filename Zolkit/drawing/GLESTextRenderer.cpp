/*
 * Draws text from loaded fonts and caches GPU geometry per `TextLayout`, keyed by the layout's
 * address. `buildCache` groups a layout's glyph placements by texture into runs and joins each run
 * into one triangle strip with repeated vertices. `drawText` reuses the entry only while its
 * revision matches the layout's, and `drawEntry` either gathers the runs into the sprite batch or
 * draws one strip per run. `endFrame` ages entries and frees those not drawn for more than
 * `maxCacheAge` frames. `releaseFont` also drops entries that use the font's textures.
 * `drawTextDirect` skips the cache altogether.
 */
#include "Zolkit/drawing/GLESTextRenderer.h"

#include <GL/glew.h>

#include <set>
#include <utility>

#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/helper/DebugLog.h"

// The font table works on the drawer's own image table.
GLESTextRenderer::GLESTextRenderer(GLESDrawer& drawer_)
    : drawer(drawer_), fonts(GLESDrawer::prefix, drawer_, drawer_.images)
{
}

const GLESTextRenderer::FontRecord* GLESTextRenderer::findFont(const std::wstring& fontName) const
{
    return fonts.find(fontName);
}

const GLESTextRenderer::TextCacheEntry* GLESTextRenderer::findCacheEntry(const TextLayout* layout) const
{
    auto it = textCache.find(layout);
    return it == textCache.end() ? nullptr : &it->second;
}

// --- fonts ------------------------------------------------------------------

void GLESTextRenderer::loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName)
{
    fonts.loadFont(fileBaseName, pixelSize, fontName);
}

void GLESTextRenderer::releaseFont(const std::wstring& fontName)
{
    std::set<unsigned int> pages;
    // Collects the texture ids of the released font's pages. A false result means nothing was
    // released and nothing here changes.
    if (!fonts.releaseFont(fontName, &pages))
        return;

    // Cached text on those pages would draw with deleted textures.
    for (auto e = textCache.begin(); e != textCache.end();)
    {
        bool usesFont = false;
        for (const TextRun& run : e->second.runs)
            usesFont = usesFont || pages.count(run.texture) != 0;
        if (usesFont)
        {
            deleteEntryGeometry(e->second);
            e = textCache.erase(e);
        }
        else
            ++e;
    }
    // Deleted textures or arrays could still sit in the drawer's binding caches, so these are
    // cleared.
    drawer.resetBindingCaches();
}

GlyphMap::iterator GLESTextRenderer::onMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring& fontName)
{
    GlyphMap::iterator glyph = fonts.loadMissingGlyph(c, glyphs, fontName);
    // Loading a glyph can change GL bindings outside the drawer's caches.
    drawer.resetBindingCaches();
    return glyph;
}

// --- text -------------------------------------------------------------------

void GLESTextRenderer::deleteEntryGeometry(const TextCacheEntry& entry)
{
    if (entry.vertexArray != 0)
    {
        GLuint vertexArray = entry.vertexArray;
        glDeleteVertexArrays(1, &vertexArray);
    }
    if (entry.vertexBuffer != 0)
    {
        GLuint buffer = entry.vertexBuffer;
        glDeleteBuffers(1, &buffer);
    }
    // GL may hand a deleted id out again, so a cached binding could wrongly match it.
    drawer.resetBindingCaches();
}

GLESTextRenderer::TextCacheEntry& GLESTextRenderer::buildCache(const TextLayout& layout)
{
    // Placements grouped by texture, textures ascending, layout order within.
    std::map<unsigned int, std::vector<std::pair<const GlyphPlacement*, const ImageInfo*>>> groups;
    for (const GlyphPlacement& p : layout.glyphs)
    {
        // Placements whose image is not found are skipped and do not appear.
        const ImageInfo* image = drawer.images.find(p.imageName);
        if (image != nullptr)
            groups[image->texture].push_back(std::make_pair(&p, image));
    }

    // An older entry at this address is freed before the new one replaces it.
    auto old = textCache.find(&layout);
    if (old != textCache.end())
    {
        deleteEntryGeometry(old->second);
        textCache.erase(old);
    }
    TextCacheEntry& entry = textCache[&layout];
    entry.revision = layout.getRevision();

    std::vector<float> vertices;
    for (const auto& group : groups)
    {
        TextRun run;
        run.texture = group.first;
        // Counted in vertices of four floats (x, y, s, t).
        run.firstVertex = static_cast<int>(vertices.size() / 4);
        for (const auto& placed : group.second)
        {
            const GlyphPlacement& p = *placed.first;
            const ImageInfo& i = *placed.second;
            const float x1 = p.x + i.width, y1 = p.y + i.height;
            const float u1 = i.u + i.uSize, v1 = i.v + i.vSize;
            // Six vertices per glyph: top-left twice, bottom-left, top-right, then bottom-right
            // twice. The doubled ends join neighbouring glyphs with zero-area triangles, so two
            // glyphs make one strip of 12.
            vertices.insert(vertices.end(), {p.x, p.y, i.u, i.v, p.x, p.y, i.u, i.v, p.x, y1, i.u, v1,
                                             x1, p.y, u1, i.v, x1, y1, u1, v1, x1, y1, u1, v1});
        }
        run.vertexCount = static_cast<int>(vertices.size() / 4) - run.firstVertex;
        entry.runs.push_back(run);
    }
    // With no glyph found, the entry keeps no geometry, and `drawEntry` returns early on its empty
    // runs.
    if (vertices.empty())
        return entry;

    GLuint vertexArray = 0, buffer = 0;
    drawer.makeTexturedGeometry(vertices, vertexArray, buffer);
    entry.vertexArray = vertexArray;
    entry.vertexBuffer = buffer;
    entry.vertices = std::move(vertices);
    return entry;
}

void GLESTextRenderer::drawEntry(TextCacheEntry& entry, const TwoFloats& position, float scale, const float* colour,
                                 float alpha)
{
    // Drawing resets the age even for an empty entry, which keeps it from expiring in `endFrame`.
    entry.age = 0;
    if (entry.runs.empty())
        return;
    const bool gather = drawer.gathersSprites();
    if (!gather)
        drawer.flushSprites();
    drawer.modelview.push();
    drawer.modelview.translate(position.x, position.y, 0.0f);
    // The scale is applied about `position`, so cached geometry laid out at scale 1 serves every
    // scale.
    if (scale != 1.0f)
        drawer.modelview.scale(scale, scale, 1.0f);
    if (gather)
    {
        // Each run's strip, placed, into the sprite batch.
        const float rgba[4] = {colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, alpha};
        for (const TextRun& run : entry.runs)
            drawer.gatherStrip(run.texture, entry.vertices.data() + 4 * run.firstVertex, run.vertexCount, rgba);
        drawer.modelview.pop();
        return;
    }
    drawer.uploadModelview();
    drawer.bindVertexArray(entry.vertexArray);
    drawer.setColour(colour, alpha);
    for (const TextRun& run : entry.runs)
    {
        drawer.bindTexture(run.texture);
        glDrawArrays(GL_TRIANGLE_STRIP, run.firstVertex, run.vertexCount);
    }
    drawer.modelview.pop();
    drawer.uploadModelview();
}

void GLESTextRenderer::drawText(const std::wstring& text, const std::wstring& fontName, TextLayout& layout,
                                const TwoFloats& position, float maxWidth, int alignment, float scale,
                                const float* colour, float alpha)
{
    FontTable::FontRecord* font = fonts.find(fontName);
    if (font == nullptr)
        return;

    TextCacheEntry* entry = nullptr;
    // An empty glyph list is laid out again at scale 1 and cached. The requested scale is applied
    // later by the model-view.
    if (layout.glyphs.empty())
    {
        layout.layout(text, font->glyphs, maxWidth, 1.0f, alignment, fontName, &drawer);
        entry = &buildCache(layout);
    }
    else
    {
        // The entry must be this layout's own: a different layout that now
        // lives at the same address (copied or moved there) has another
        // revision and gets its geometry rebuilt from its placements.
        auto cached = textCache.find(&layout);
        // Reuses the cached geometry only when the revision still matches the layout's.
        if (cached != textCache.end() && cached->second.revision == layout.getRevision())
            entry = &cached->second;
        else
            entry = &buildCache(layout);
    }
    drawEntry(*entry, position, scale, colour, alpha);
}

void GLESTextRenderer::drawTextDirect(const std::wstring& text, const std::wstring& fontName,
                                      const TwoFloats& position, float maxWidth, int alignment, float scale,
                                      const float* colour, float alpha)
{
    FontTable::FontRecord* font = fonts.find(fontName);
    if (font == nullptr)
        return;
    // Here the scale goes into the layout itself, and the placements are drawn without any cached
    // geometry.
    directLayout.layout(text, font->glyphs, maxWidth, scale, alignment, fontName, &drawer);
    fonts.drawPlacements(directLayout, position, scale, colour, alpha);
}

void GLESTextRenderer::endFrame()
{
    for (auto e = textCache.begin(); e != textCache.end();)
    {
        // Ages count frames since the last draw: with `maxCacheAge` 3, an entry not drawn for four
        // frames in a row is freed.
        if (++e->second.age > maxCacheAge)
        {
            deleteEntryGeometry(e->second);
            e = textCache.erase(e);
        }
        else
            ++e;
    }
}
