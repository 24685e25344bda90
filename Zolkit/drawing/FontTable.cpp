/*
 * Keeps the drawer's fonts by name. loadFont finds the file, has the atlas creator render an atlas
 * and glyph map, checks the atlas against the GL texture limit and registers it in the ImageTable.
 * loadMissingGlyph later grows a font, either writing into its current texture or uploading a
 * fresh page. Every page is recorded so that releaseFont can release them all. drawPlacements
 * draws a finished TextLayout one glyph image at a time.
 */
#include "Zolkit/drawing/FontTable.h"

#include <GL/glew.h>

#include <iostream>

#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/ImageTable.h"
#include "Zolkit/CmdLineParams.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Utf8Conversion.h"

namespace
{
// The log is off by default, and a title screen without its menu says
// nothing by itself: one line on standard error says which typeface is
// missing and where it was looked for. Once per typeface for the process,
// though several fonts (and a fallback drawer) load the same file.
void tellTypefaceNotLoaded(const std::wstring& fileBaseName, const FilePath& found)
{
    // The set holds the names already reported for the process; a repeat fails insert and returns
    // early.
    static std::set<std::wstring> told;
    if (!told.insert(fileBaseName).second)
        return;
    const std::vector<FilePath> folders = fontSearchFolders();
    std::wstring searched;
    // Joins the folders as "a, b and c": the first gets no separator and the last gets " and ".
    for (size_t i = 0; i < folders.size(); ++i)
        searched += (i == 0 ? L"" : i + 1 == folders.size() ? L" and " : L", ") + folders[i].getPath();
    std::wstring line = applicationName + L": the typeface " + fileBaseName;
    // An empty path means the search failed; otherwise the file exists but no atlas could be made
    // from it.
    if (found.isEmpty())
        line += L" (.ttf or .otf) was not found in " + searched;
    else
        line += L" could not be loaded from " + found.getPath() + L" (not a font FreeType can read; searched " +
                searched + L")";
    line += L"; the game runs without text.";
    std::cerr << Utf8Conversion::toUtf8(line) << std::endl;
}
}

FontTable::FontTable(const std::wstring& prefix_, Drawer& drawer_, ImageTable& images_)
    : prefix(prefix_), drawer(drawer_), images(images_), fontAtlasCreator(&FreetypeFontAtlas::getCreator())
{
}

FontTable::FontRecord* FontTable::find(const std::wstring& fontName)
{
    auto it = fonts.find(fontName);
    return it == fonts.end() ? nullptr : &it->second;
}

const FontTable::FontRecord* FontTable::find(const std::wstring& fontName) const
{
    auto it = fonts.find(fontName);
    return it == fonts.end() ? nullptr : &it->second;
}

void FontTable::loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName)
{
    FilePath path = findFontFile(fileBaseName);
    ZLOG(prefix << L"Loading font face " << fileBaseName << L" to " << fontName);
    if (path.isEmpty()) // the search found no font file
    {
        ZLOG(prefix << L"Font file " << fileBaseName << L" doesn't exist.");
        tellTypefaceNotLoaded(fileBaseName, path);
        return;
    }
    // Loading again would fill the first font's glyph map a second time and
    // orphan its texture: the first one stays.
    if (fonts.count(fontName) != 0)
    {
        ZLOG(prefix << L"Font " << fontName << L" is already loaded; keeping the first.");
        return;
    }

    // operator[] creates the record now so the creator can fill its glyph map in place. Each
    // failure path below erases it again.
    FontRecord& record = fonts[fontName];
    std::shared_ptr<FontAtlas> atlas = fontAtlasCreator->create(path, pixelSize, &record.glyphs, fontName);
    // An atlas that produced no glyphs counts as a failed load.
    if (!atlas || record.glyphs.empty())
    {
        ZLOG(prefix << L"Could not load font file: " << path.getPath());
        tellTypefaceNotLoaded(fileBaseName, path);
        fonts.erase(fontName);
        return;
    }

    const int side = atlas->getAtlasSize();
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // The size check is skipped when the query leaves maxTexture at 0.
    if (maxTexture > 0 && side > maxTexture)
    {
        ZLOG(prefix << L"Font " << fontName << L" needs an atlas of " << side << L"x" << side
                    << L", more than GL_MAX_TEXTURE_SIZE = " << maxTexture << L"; font not loaded.");
        fonts.erase(fontName);
        return;
    }

    // The drawer's image table, with only the rows of the atlas in use.
    const int rows = atlas->getImageRows();
    // takePixels hands the buffer over to the image table, so the atlas no longer owns it.
    images.loadTextureAtlas(atlas->takePixels(), side, side, *atlas, rows);
    // The GL texture the table made is found through the first entry's ImageInfo. If no entry is
    // registered, the load counts as failed.
    const ImageInfo* first = atlas->numImages > 0 ? images.find(atlas->images[0].name) : nullptr;
    if (first == nullptr)
    {
        ZLOG(prefix << L"Could not load font file: " << path.getPath());
        fonts.erase(fontName);
        return;
    }
    // textures lists every page the font owns; texture is the page that new glyphs are written
    // into.
    record.texture = first->texture;
    record.textures.push_back(record.texture);
    record.atlas = atlas;
    ZLOG(prefix << L"Font " << fontName << L" loaded.");
}

bool FontTable::releaseFont(const std::wstring& fontName, std::set<unsigned int>* pages)
{
    ZLOG(prefix << L"Releasing font " << fontName);
    auto it = fonts.find(fontName);
    if (it == fonts.end())
    {
        ZLOG(prefix << L"Could not find font " << fontName << L" to release.");
        return false;
    }
    FontRecord& record = it->second;

    // Releasing one image of a texture releases the whole texture; every page
    // goes, the ones made for characters added later included.
    for (unsigned int page : record.textures)
    {
        std::wstring name;
        // The first glyph only identifies its own page. Pages added later are found by scanning
        // every registered image for one on that texture.
        const ImageInfo* firstGlyph =
            record.glyphs.empty() ? nullptr : images.find(record.glyphs.begin()->second.imageName);
        if (firstGlyph != nullptr && firstGlyph->texture == page)
            name = record.glyphs.begin()->second.imageName;
        else
            for (const auto& image : images.imageInfos)
                if (image.second.texture == page)
                {
                    name = image.first;
                    break;
                }
        if (!name.empty())
            drawer.releaseImage(name);
        // When pages is given, it collects each released texture id for the caller.
        if (pages)
            pages->insert(page);
    }
    fonts.erase(it);
    ZLOG(prefix << L"Font " << fontName << L" released.");
    return true;
}

unsigned int FontTable::uploadPage(const unsigned char* pixels, int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // An alignment of 4 suits RGBA rows, which are always a multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture is left bound so loadMissingGlyph can set its filtering and wrapping next.
    return texture;
}

GlyphMap::iterator FontTable::loadMissingGlyph(wchar_t c, GlyphMap* glyphs, const std::wstring& fontName)
{
    auto it = fonts.find(fontName);
    // A font without an atlas cannot grow; returning the glyph map's end signals that nothing was
    // added.
    if (it == fonts.end() || !it->second.atlas)
        return glyphs->end();
    FontRecord& record = it->second;
    std::shared_ptr<FontAtlas> atlas = record.atlas;  // held for the whole call

    ZLOG(prefix << L"Loading missing glyph " << c << L" to font " << fontName);
    AtlasImage* entry = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    bool needsNewAtlas = false;
    atlas->loadMissingGlyph(c, glyphs, entry, pixels, width, height, needsNewAtlas);
    // A null entry signals failure, and any pixels returned are still freed.
    if (entry == nullptr)
    {
        delete[] pixels;
        ZLOG(prefix << L"Could not load missing glyph: " << c << L" for font: " << fontName);
        return glyphs->end();
    }

    const float side = static_cast<float>(atlas->getAtlasSize());
    const GLint filter = images.linearFiltering ? GL_LINEAR : GL_NEAREST;
    ImageInfo info;
    info.u = entry->x;
    info.v = entry->y;
    info.uSize = entry->width;
    info.vSize = entry->height;
    // The new page holds the glyph at its top-left, and its size comes from the atlas fractions.
    // For example, a 0.02-wide entry on a 1024 page is 20.48 pixels wide.
    if (needsNewAtlas)
    {
        ZLOG(prefix << L"Need new atlas to accommodate missing glyph.");
        record.texture = uploadPage(pixels, width, height);
        record.textures.push_back(record.texture);
        info.width = side * entry->width;
        info.height = side * entry->height;
    }
    else
    {
        ZLOG(prefix << L"Inserting glyph into existing atlas.");
        glBindTexture(GL_TEXTURE_2D, record.texture);
        // A glyph with zero width or height uploads nothing but is still registered.
        if (width > 0 && height > 0)
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Entry offsets are fractions of the atlas: x 0.5 on a 512 atlas writes at column 256.
            glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(side * entry->x), static_cast<GLint>(side * entry->y),
                            width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
        info.width = static_cast<float>(width);
        info.height = static_cast<float>(height);
    }
    // These settings apply to whichever page is bound, new or existing, so both use the table's
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    info.texture = record.texture;

    // Registering under the entry's name makes the glyph drawable by name, like the atlas's other
    // images.
    images.registerImage(entry->name, info);
    ZLOG(prefix << (needsNewAtlas ? L"New atlas initialised." : L"Glyph inserted into existing atlas."));

    delete[] pixels;
    // The glyph map is searched again after the atlas call to return the entry for c.
    return glyphs->find(c);
}

void FontTable::drawPlacements(const TextLayout& layout, const TwoFloats& position, float scale, const float* colour,
                               float alpha)
{
    // Each placement is an offset from position, and the offsets are not multiplied by scale here.
    for (const GlyphPlacement& p : layout.glyphs)
        drawer.drawImage(p.imageName, TwoFloats(position.x + p.x, position.y + p.y), TwoFloats(scale, scale), colour,
                         alpha);
}
