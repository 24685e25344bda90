#pragma once
// One sub-image of a texture atlas: its name, its atlas's name, and its
// top-left corner and extent as fractions of the atlas image.

#include <string>

struct AtlasImage
{
    std::wstring name;
    std::wstring atlasName;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    AtlasImage() = default;
    AtlasImage(const std::wstring& name_, const std::wstring& atlasName_, float x_, float y_,
               float width_, float height_)
        : name(name_), atlasName(atlasName_), x(x_), y(y_), width(width_), height(height_)
    {
    }
};
