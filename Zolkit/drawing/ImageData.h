#pragma once
// A decoded image: premultiplied 8-bit RGBA, rows top to bottom, allocated
// with new[]. The caller owns the pixels; the drawers' image-loading slots take
// them over. A failed decode has null pixels and a size of 0 x 0.

struct ImageData
{
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};
