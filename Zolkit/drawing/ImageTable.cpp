/*
 * Turns caller-owned RGBA buffers into GL textures and records them by name in imageInfos.
 * loadSingleImage and loadTextureAtlas both go through upload, which pads non-power-of-two images,
 * checks the GL size limit and frees the buffer. They then build ImageInfo records, let
 * makeGeometry add geometry and insert the records, keeping the first record under any name.
 * releaseImage drops the named record and every other record on its texture, freeing texture and
 * geometry through deleteRecord; the static helpers make no GL calls.
 */
#include "Zolkit/drawing/ImageTable.h"

#include <GL/glew.h>

#include <cstring>
#include <new>
#include <set>

#include "Zolkit/helper/DebugLog.h"

ImageTable::ImageTable(const std::wstring& prefix_, const std::wstring& nullSingle_, const std::wstring& nullAtlas_)
    : prefix(prefix_), nullSingle(nullSingle_), nullAtlas(nullAtlas_)
{
}

int ImageTable::nextPowerOfTwo(int n)
{
    // Doubles from 1 until n is reached, capped at 2^30: 300 gives 512, 512 stays 512, and 0 or a
    // negative n gives 1.
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

unsigned char* ImageTable::padToPowerOfTwo(unsigned char* pixels, int width, int height, int texWidth,
                                           int texHeight)
{
    std::size_t rowBytes = (std::size_t)width * 4;
    std::size_t texRowBytes = (std::size_t)texWidth * 4;
    // On allocation failure it returns null but still frees the source, so the source buffer is
    // consumed on every path.
    unsigned char* padded = new (std::nothrow) unsigned char[texRowBytes * (std::size_t)texHeight];
    if (!padded)
    {
        delete[] pixels;
        return nullptr;
    }
    std::memset(padded, 0, texRowBytes * (std::size_t)texHeight);
    // Rows hold 4 bytes per pixel: a 3-pixel row of 12 bytes in a 4-pixel-wide texture gets 4
    // padding bytes after it.
    for (int row = 0; row < height; ++row)
    {
        const unsigned char* src = pixels + rowBytes * (std::size_t)row;
        unsigned char* dst = padded + texRowBytes * (std::size_t)row;
        std::memcpy(dst, src, rowBytes);
        if (texWidth > width)
            std::memset(dst + rowBytes, src[rowBytes - 1], texRowBytes - rowBytes);
    }
    // Needs a height of at least 1, which upload checks before padding.
    const unsigned char* lastRow = padded + texRowBytes * (std::size_t)(height - 1);
    for (int row = height; row < texHeight; ++row)
        std::memcpy(padded + texRowBytes * (std::size_t)row, lastRow, texRowBytes);
    delete[] pixels;
    return padded;
}

ImageInfo ImageTable::atlasRecord(const AtlasImage& entry, float uScale, float vScale, int texWidth, int texHeight)
{
    // Because uScale times texWidth is the image width, info.width is entry.width times the image
    // width: an entry width of 0.5 in a 300-pixel image padded to 512 gives a uSize near 0.293 and
    // a width of 150.
    ImageInfo info;
    info.uSize = entry.width * uScale;
    info.vSize = entry.height * vScale;
    info.width = info.uSize * (float)texWidth;
    info.height = info.vSize * (float)texHeight;
    info.u = entry.x * uScale;
    info.v = entry.y * vScale;
    return info;
}

bool ImageTable::upload(unsigned char* pixels, int width, int height, const std::wstring& name, Upload& out)
{
    if (width <= 0 || height <= 0)
    {
        ZLOG(prefix << L"Could not load image " << name << L": its size " << width << L"x" << height
                    << L" is empty.");
        delete[] pixels;
        return false;
    }
    int texWidth = width, texHeight = height;
    // Padding happens when either side is not a power of two, and then both sides are rounded: 300
    // x 256 becomes a 512 x 256 texture.
    bool pad = nextPowerOfTwo(width) != width || nextPowerOfTwo(height) != height;
    if (pad)
    {
        texWidth = nextPowerOfTwo(width);
        texHeight = nextPowerOfTwo(height);
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A limit of 0 or less from the driver skips the check.
    if (maxSize > 0 && (texWidth > maxSize || texHeight > maxSize))
    {
        ZLOG(prefix << L"Could not load image " << name << L": a texture of " << texWidth << L"x" << texHeight
                    << L" exceeds the limit of " << maxSize << L".");
        delete[] pixels;
        return false;
    }
    if (pad)
    {
        ZLOG(prefix << L"Image is not power-of-two. Making it so.");
        pixels = padToPowerOfTwo(pixels, width, height, texWidth, texHeight);
        if (!pixels)
        {
            ZLOG(prefix << L"Could not load image " << name << L": out of memory.");
            return false;
        }
        ZLOG(prefix << L"Updated image dimensions: " << width << L"x" << height << L"(image) : " << texWidth << L"x"
                    << texHeight << L"(texture)");
        // The fraction of the texture the image covers: 300 of 512 gives about 0.586; unpadded
        // images keep 1.
        out.uScale = (float)width / (float)texWidth;
        out.vScale = (float)height / (float)texHeight;
    }
    out.texWidth = texWidth;
    out.texHeight = texHeight;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint filter = linearFiltering ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL copies the pixels during glTexImage2D, so the buffer is freed right after, and the
    // texture is unbound, leaving no texture bound on return.
    glBindTexture(GL_TEXTURE_2D, 0);
    delete[] pixels;
    out.texture = texture;
    return true;
}

void ImageTable::loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name)
{
    ZLOG(prefix << L"Loading single image: " << name);
    // A null buffer has nothing to free, so the call returns at once.
    if (!pixels)
    {
        ZLOG(prefix << nullSingle << name << L" No data passed in!");
        return;
    }
    Upload up;
    if (!upload(pixels, width, height, name, up))
        return;

    // A one-element vector, so makeGeometry takes the same shape as for an atlas.
    std::vector<ImageInfo> records(1);
    ImageInfo& info = records[0];
    info.width = (float)width;
    info.height = (float)height;
    info.u = 0.0f;
    info.v = 0.0f;
    // The covered fractions, so a padded image samples only its own part of the texture.
    info.uSize = up.uScale;
    info.vSize = up.vScale;
    info.texture = up.texture;
    if (makeGeometry)
        makeGeometry(records);

    if (!insert(name, records[0]))
    {
        // The first image under this name stays; this one's objects are freed.
        ZLOG(prefix << L"Image " << name << L" is already loaded; keeping the first.");
        deleteRecord(records[0], true);
        return;
    }
    ZLOG(prefix << L"Single image " << name << L" loaded.");
}

void ImageTable::loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas)
{
    if (atlas.numImages <= 0 || !atlas.images)
    {
        ZLOG(prefix << L"Could not load texture atlas: it has no entries.");
        delete[] pixels;
        return;
    }
    // The atlas's log name comes from its first entry.
    const std::wstring& atlasName = atlas.images[0].atlasName;
    ZLOG(prefix << L"Loading texture atlas: " << atlasName);
    ZLOG(prefix << L"Atlas num images: " << atlas.numImages);
    ZLOG(prefix << L"Atlas dimensions: " << width << L"x" << height);
    if (!pixels)
    {
        ZLOG(prefix << nullAtlas << atlasName << L" No data passed in!");
        return;
    }
    Upload up;
    if (!upload(pixels, width, height, atlasName, up))
        return;

    std::vector<ImageInfo> records;
    records.reserve((std::size_t)atlas.numImages);
    for (int i = 0; i < atlas.numImages; ++i)
    {
        records.push_back(atlasRecord(atlas.images[i], up.uScale, up.vScale, up.texWidth, up.texHeight));
        records.back().texture = up.texture;
    }
    if (makeGeometry)
        makeGeometry(records);

    // Names already taken are skipped one by one; while at least one entry goes in, the shared
    // texture and geometry stay, held by that entry.
    int inserted = 0;
    for (int i = 0; i < atlas.numImages; ++i)
        if (insert(atlas.images[i].name, records[(std::size_t)i]))
            ++inserted;
    if (inserted == 0)
    {
        ZLOG(prefix << L"Every image of atlas " << atlasName << L" is already loaded; keeping the first.");
        // With no entry kept, freeing records[0] releases the texture and geometry the entries
        // share.
        deleteRecord(records[0], true);
        return;
    }
    ZLOG(prefix << L"TextureAtlas image " << atlasName << L" loaded.");
}

void ImageTable::deleteRecord(const ImageInfo& record, bool deleteTexture)
{
    // The texture is skipped when it has already been deleted, as releaseImage does for an atlas's
    // other names.
    if (deleteTexture && record.texture != 0)
    {
        GLuint texture = record.texture;
        glDeleteTextures(1, &texture);
    }
    if (freeGeometry)
        freeGeometry(record);
}

void ImageTable::releaseImage(const std::wstring& name)
{
    ZLOG(prefix << L"Releasing image " << name);
    auto it = imageInfos.find(name);
    if (it == imageInfos.end())
    {
        ZLOG(prefix << L"Could not find image " << name << L" to release.");
        return;
    }
    // Copied before erase, which would leave a reference dangling.
    ImageInfo released = it->second;
    imageInfos.erase(it);
    deleteRecord(released, true);

    // Every other name on the same texture goes too; an atlas's entries share
    // one vertex array and buffer, which are freed once.
    std::set<unsigned int> freedArrays{released.vertexArray};
    for (auto e = imageInfos.begin(); e != imageInfos.end();)
    {
        if (e->second.texture == released.texture)
        {
            // For example, releasing entry B of an atlas on texture 7 deletes texture 7 with B's
            // geometry, then erases A and C with no further frees when they share B's vertex
            // array.
            if (freedArrays.insert(e->second.vertexArray).second)
                deleteRecord(e->second, false);
            e = imageInfos.erase(e);
        }
        else
            ++e;
    }
    ZLOG(prefix << L"Image " << name << L" released.");
}

ImageInfo* ImageTable::find(const std::wstring& name)
{
    auto it = imageInfos.find(name);
    // The pointer stays valid until the name is released.
    return it == imageInfos.end() ? nullptr : &it->second;
}

bool ImageTable::insert(const std::wstring& name, const ImageInfo& info)
{
    // emplace leaves an existing entry as it is and reports false.
    return imageInfos.emplace(name, info).second;
}

bool ImageTable::registerImage(const std::wstring& name, const ImageInfo& info)
{
    std::vector<ImageInfo> records{info};
    if (makeGeometry)
        makeGeometry(records);
    if (insert(name, records[0]))
        return true;
    // On a taken name only the geometry is freed; the texture stays with the caller who made it.
    if (freeGeometry)
        freeGeometry(records[0]);
    return false;
}
