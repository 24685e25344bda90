#pragma once
// The image table both drawers share: uploading premultiplied RGBA buffers as
// textures (padded to powers of two), registering single images and atlas
// entries by name, releasing them. The shader drawer adds a vertex buffer per
// image through the geometry hooks.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Zolkit/drawing/ImageInfo.h"
#include "Zolkit/drawing/TextureAtlas.h"

class ImageTable
{
public:
    // prefix: the drawer's log prefix. nullSingle / nullAtlas: the start of the
    // drawer's "No data passed in!" messages for a single image and an atlas.
    ImageTable(const std::wstring& prefix, const std::wstring& nullSingle, const std::wstring& nullAtlas);

    // Take the pixel buffer over (delete[] before returning).
    void loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name);
    void loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas);
    void releaseImage(const std::wstring& name);
    ImageInfo* find(const std::wstring& name);
    // Inserts a record made elsewhere (the frame-buffer image); keeps an
    // existing one. Returns whether it was inserted.
    bool insert(const std::wstring& name, const ImageInfo& info);
    // As insert, for a texture made elsewhere (a glyph added to a font):
    // gives the record its geometry first and frees it again when the name
    // is taken.
    bool registerImage(const std::wstring& name, const ImageInfo& info);

    std::map<std::wstring, ImageInfo> imageInfos;
    bool linearFiltering = true;

    // Filled by the shader drawer: give the new records their geometry (one
    // buffer for all of them), and free the geometry of a record.
    std::function<void(std::vector<ImageInfo>& records)> makeGeometry;
    std::function<void(const ImageInfo& record)> freeGeometry;

    // Pure helpers (no GL), shared with the tests.
    static int nextPowerOfTwo(int n);
    // Returns a new[] buffer of texWidth x texHeight, each row ending in the
    // repeated last byte of its source row, padding rows repeating the last
    // row; deletes the source buffer.
    static unsigned char* padToPowerOfTwo(unsigned char* pixels, int width, int height, int texWidth,
                                          int texHeight);
    // The record of an atlas entry in a texture of texWidth x texHeight whose
    // image covers uScale x vScale of it.
    static ImageInfo atlasRecord(const AtlasImage& entry, float uScale, float vScale, int texWidth, int texHeight);

private:
    struct Upload
    {
        unsigned int texture = 0;
        int texWidth = 0;
        int texHeight = 0;
        float uScale = 1.0f;
        float vScale = 1.0f;
    };
    // Pads when needed and uploads; always deletes pixels. False when refused.
    bool upload(unsigned char* pixels, int width, int height, const std::wstring& name, Upload& out);
    void deleteRecord(const ImageInfo& record, bool deleteTexture);

    std::wstring prefix;
    std::wstring nullSingle;
    std::wstring nullAtlas;
};
