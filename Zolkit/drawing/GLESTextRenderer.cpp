#include "Zolkit/drawing/GLESTextRenderer.h"

#include <GL/glew.h>

#include <set>
#include <utility>

#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/helper/DebugLog.h"

GLESTextRenderer::GLESTextRenderer(GLESDrawer& drawer_)
    : drawer(drawer_), fontAtlasCreator(&FreetypeFontAtlas::getCreator())
{
}

const GLESTextRenderer::FontRecord* GLESTextRenderer::findFont(const std::wstring& fontName) const
{
    auto it = fonts.find(fontName);
    return it == fonts.end() ? nullptr : &it->second;
}

const GLESTextRenderer::TextCacheEntry* GLESTextRenderer::findCacheEntry(const TextLayout* layout) const
{
    auto it = textCache.find(layout);
    return it == textCache.end() ? nullptr : &it->second;
}

// --- fonts ------------------------------------------------------------------

void GLESTextRenderer::loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName)
{
    FilePath path = findFontFile(fileBaseName);
    ZLOG(L"GLESDrawer: Loading font face " << fileBaseName << L" to " << fontName);
    if (!path.exists())
    {
        ZLOG(L"GLESDrawer: Font file " << fileBaseName << L" doesn't exist.");
        return;
    }
    // Loading again would fill the first font's glyph map a second time and
    // orphan its texture: the first one stays.
    if (fonts.count(fontName) != 0)
    {
        ZLOG(L"GLESDrawer: Font " << fontName << L" is already loaded; keeping the first.");
        return;
    }

    FontRecord& record = fonts[fontName];
    std::shared_ptr<FontAtlas> atlas = fontAtlasCreator->create(path, pixelSize, &record.glyphs, fontName);
    if (!atlas || record.glyphs.empty())
    {
        ZLOG(L"GLESDrawer: Could not load font file: " << path.getPath());
        fonts.erase(fontName);
        return;
    }

    const int side = atlas->getAtlasSize();
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture > 0 && side > maxTexture)
    {
        ZLOG(L"GLESDrawer: Font " << fontName << L" needs an atlas of " << side << L"x" << side
                                  << L", more than GL_MAX_TEXTURE_SIZE = " << maxTexture << L"; font not loaded.");
        fonts.erase(fontName);
        return;
    }

    drawer.loadTextureAtlas(atlas->takePixels(), side, side, *atlas);
    const ImageInfo* first = atlas->numImages > 0 ? drawer.images.find(atlas->images[0].name) : nullptr;
    if (first == nullptr)
    {
        ZLOG(L"GLESDrawer: Could not load font file: " << path.getPath());
        fonts.erase(fontName);
        return;
    }
    record.texture = first->texture;
    record.textures.push_back(record.texture);
    record.atlas = atlas;
    ZLOG(L"GLESDrawer: Font " << fontName << L" loaded.");
}

void GLESTextRenderer::releaseFont(const std::wstring& fontName)
{
    ZLOG(L"GLESDrawer: Releasing font " << fontName);
    auto it = fonts.find(fontName);
    if (it == fonts.end())
    {
        ZLOG(L"GLESDrawer: Could not find font " << fontName << L" to release.");
        return;
    }
    FontRecord& record = it->second;

    // Releasing one image of a texture releases the whole texture; every page
    // goes, the ones made for characters added later included.
    const std::set<unsigned int> pages(record.textures.begin(), record.textures.end());
    for (unsigned int page : record.textures)
    {
        std::wstring name;
        const ImageInfo* firstGlyph =
            record.glyphs.empty() ? nullptr : drawer.images.find(record.glyphs.begin()->second.imageName);
        if (firstGlyph != nullptr && firstGlyph->texture == page)
            name = record.glyphs.begin()->second.imageName;
        else
            for (const auto& image : drawer.images.imageInfos)
                if (image.second.texture == page)
                {
                    name = image.first;
                    break;
                }
        if (!name.empty())
            drawer.releaseImage(name);
    }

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
    drawer.resetBindingCaches();
    fonts.erase(it);
    ZLOG(L"GLESDrawer: Font " << fontName << L" released.");
}

unsigned int GLESTextRenderer::uploadPage(const unsigned char* pixels, int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

GlyphMap::iterator GLESTextRenderer::onMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring& fontName)
{
    auto it = fonts.find(fontName);
    if (it == fonts.end() || !it->second.atlas)
        return glyphs->end();
    FontRecord& record = it->second;
    std::shared_ptr<FontAtlas> atlas = record.atlas;  // held for the whole call

    ZLOG(L"GLESDrawer: Loading missing glyph " << c << L" to font " << fontName);
    AtlasImage* entry = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    bool needsNewAtlas = false;
    atlas->loadMissingGlyph(c, glyphs, entry, pixels, width, height, needsNewAtlas);
    if (entry == nullptr)
    {
        delete[] pixels;
        ZLOG(L"GLESDrawer: Could not load missing glyph: " << c << L" for font: " << fontName);
        return glyphs->end();
    }

    const float side = static_cast<float>(atlas->getAtlasSize());
    const GLint filter = drawer.linearFiltering ? GL_LINEAR : GL_NEAREST;
    ImageInfo info;
    info.u = entry->x;
    info.v = entry->y;
    info.uSize = entry->width;
    info.vSize = entry->height;
    if (needsNewAtlas)
    {
        ZLOG(L"GLESDrawer: Need new atlas to accommodate missing glyph.");
        record.texture = uploadPage(pixels, width, height);
        record.textures.push_back(record.texture);
        info.width = side * entry->width;
        info.height = side * entry->height;
    }
    else
    {
        ZLOG(L"GLESDrawer: Inserting glyph into existing atlas.");
        glBindTexture(GL_TEXTURE_2D, record.texture);
        if (width > 0 && height > 0)
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(side * entry->x), static_cast<GLint>(side * entry->y),
                            width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
        info.width = static_cast<float>(width);
        info.height = static_cast<float>(height);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    info.texture = record.texture;

    std::vector<ImageInfo> records{info};
    drawer.makeImageGeometry(records);
    if (!drawer.images.insert(entry->name, records[0]))
        drawer.freeImageGeometry(records[0]);
    drawer.resetBindingCaches();
    ZLOG((needsNewAtlas ? L"GLESDrawer: New atlas initialised." : L"GLESDrawer: Glyph inserted into existing atlas."));

    delete[] pixels;
    return glyphs->find(c);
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
    drawer.resetBindingCaches();
}

GLESTextRenderer::TextCacheEntry& GLESTextRenderer::buildCache(const TextLayout& layout)
{
    // Placements grouped by texture, textures ascending, layout order within.
    std::map<unsigned int, std::vector<std::pair<const GlyphPlacement*, const ImageInfo*>>> groups;
    for (const GlyphPlacement& p : layout.glyphs)
    {
        const ImageInfo* image = drawer.images.find(p.imageName);
        if (image != nullptr)
            groups[image->texture].push_back(std::make_pair(&p, image));
    }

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
        run.firstVertex = static_cast<int>(vertices.size() / 4);
        for (const auto& placed : group.second)
        {
            const GlyphPlacement& p = *placed.first;
            const ImageInfo& i = *placed.second;
            const float x1 = p.x + i.width, y1 = p.y + i.height;
            const float u1 = i.u + i.uSize, v1 = i.v + i.vSize;
            vertices.insert(vertices.end(), {p.x, p.y, i.u, i.v, p.x, p.y, i.u, i.v, p.x, y1, i.u, v1,
                                             x1, p.y, u1, i.v, x1, y1, u1, v1, x1, y1, u1, v1});
        }
        run.vertexCount = static_cast<int>(vertices.size() / 4) - run.firstVertex;
        entry.runs.push_back(run);
    }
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
    entry.age = 0;
    if (entry.runs.empty())
        return;
    const bool gather = drawer.gathersSprites();
    if (!gather)
        drawer.flushSprites();
    drawer.modelview.push();
    drawer.modelview.translate(position.x, position.y, 0.0f);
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
    auto font = fonts.find(fontName);
    if (font == fonts.end())
        return;

    TextCacheEntry* entry = nullptr;
    if (layout.glyphs.empty())
    {
        layout.layout(text, font->second.glyphs, maxWidth, 1.0f, alignment, fontName, &drawer);
        entry = &buildCache(layout);
    }
    else
    {
        // The entry must be this layout's own: a different layout that now
        // lives at the same address (copied or moved there) has another
        // revision and gets its geometry rebuilt from its placements.
        auto cached = textCache.find(&layout);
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
    auto font = fonts.find(fontName);
    if (font == fonts.end())
        return;
    directLayout.layout(text, font->second.glyphs, maxWidth, scale, alignment, fontName, &drawer);
    for (const GlyphPlacement& p : directLayout.glyphs)
        drawer.drawImage(p.imageName, TwoFloats(position.x + p.x, position.y + p.y), TwoFloats(scale, scale), colour,
                         alpha);
}

void GLESTextRenderer::endFrame()
{
    for (auto e = textCache.begin(); e != textCache.end();)
    {
        if (++e->second.age > maxCacheAge)
        {
            deleteEntryGeometry(e->second);
            e = textCache.erase(e);
        }
        else
            ++e;
    }
}
