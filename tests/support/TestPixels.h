#pragma once
// RGBA pixel buffers for drawer tests, allocated with new[] as the drawers'
// image loading takes them over.

#include <array>
#include <cstddef>
#include <cstring>

// A w x h buffer filled by f(x, y) -> {r, g, b, a}.
template <typename F>
unsigned char* makePixels(int w, int h, F f)
{
    unsigned char* p = new unsigned char[(size_t)w * (size_t)h * 4];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::array<unsigned char, 4> c = f(x, y);
            std::memcpy(p + ((size_t)y * (size_t)w + (size_t)x) * 4, c.data(), 4);
        }
    return p;
}

// One opaque colour.
inline unsigned char* solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    return makePixels(w, h, [=](int, int) { return std::array<unsigned char, 4>{r, g, b, 255}; });
}
