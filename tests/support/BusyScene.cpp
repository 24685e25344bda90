/*
 * Builds the benchmark scene. spot makes square RGBA images with the same alpha-derived byte in
 * all four channels. loadImages hands three of those images to the drawer by name. draw computes
 * every position from the frame number alone, so a given frame draws identically each time. It
 * fills the area with white, draws the particles, then for each piece draws its trail, three rings
 * and the piece itself on top.
 */
#include "support/BusyScene.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Zolkit/drawing/Drawer.h"

namespace
{
// A soft round spot of the given size, premultiplied white.
unsigned char* spot(int size, float ring)
{
    unsigned char* p = new unsigned char[(size_t)size * (size_t)size * 4];
    // c is the centre, so d is 0 there and 1 at the middle of an edge.
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            // With a ring, alpha peaks where d equals ring and reaches zero 1/8 away on either
            // side: ring 0.8 shows between d 0.675 and 0.925. Without a ring, alpha falls linearly
            // from 1 at the centre to 0 at d = 1.
            float a = ring > 0.0f ? std::fmax(0.0f, 1.0f - std::fabs(d - ring) * 8.0f) : std::fmax(0.0f, 1.0f - d);
            unsigned char v = (unsigned char)(a * 255.0f);
            unsigned char* px = p + ((size_t)y * (size_t)size + (size_t)x) * 4;
            px[0] = px[1] = px[2] = px[3] = v;
        }
    return p;
}
}

namespace BusyScene
{
void loadImages(Drawer& drawer)
{
    drawer.loadSingleImage(spot(32, 0.0f), 32, 32, L"particle");
    drawer.loadSingleImage(spot(64, 0.0f), 64, 64, L"piece");
    drawer.loadSingleImage(spot(128, 0.8f), 128, 128, L"ring");
}

void draw(Drawer& drawer, int f)
{
    const float background[3] = {1.0f, 1.0f, 1.0f};
    const float colours[4][3] = {{1, 0.2f, 0.2f}, {0.2f, 0.4f, 1}, {0.2f, 0.8f, 0.2f}, {1, 0.8f, 0.1f}};
    // Allocated once per call and refilled for each piece.
    std::vector<TwoFloats> trail(trailPoints);
    std::vector<float> widths(trailPoints);
    std::vector<ColourRGB> trailColours(trailPoints);
    std::vector<float> alphas(trailPoints);

    // Time in seconds at 60 frames per second.
    float t = f / 60.0f;
    drawer.fillRect(TwoFloats(0, 0), *drawer.getDrawingAreaSize(), background, 1.0f);
    for (int i = 0; i < particles; ++i)
    {
        float a = i * 0.37f + t;
        // Radii run from 80 to 80 + 96 * 4 = 464.
        float r = 80.0f + (i % 97) * 4.0f;
        TwoFloats pos(640.0f + r * std::sin(a), 360.0f + r * std::cos(a) * 0.6f);
        drawer.drawImageRotated(L"particle", pos, a * 3.0f, TwoFloats(16, 16), TwoFloats(0.5f, 0.5f), colours[i % 4],
                                1.0f - (i % 32) / 32.0f);
    }
    for (int p = 0; p < pieces; ++p)
    {
        // Four pieces spaced about a quarter turn apart.
        float a = t * 0.7f + p * 1.5708f;
        TwoFloats centre(640.0f + 300.0f * std::sin(a), 360.0f + 200.0f * std::cos(a));
        for (int k = 0; k < trailPoints; ++k)
        {
            // Each point lags 0.02 rad behind the one before; width and alpha fall linearly from
            // 12 and 1 toward 0.
            float ak = a - k * 0.02f;
            trail[(size_t)k] = TwoFloats(640.0f + 300.0f * std::sin(ak), 360.0f + 200.0f * std::cos(ak));
            widths[(size_t)k] = 12.0f * (1.0f - k / (float)trailPoints);
            trailColours[(size_t)k] = ColourRGB{{colours[p][0], colours[p][1], colours[p][2]}};
            alphas[(size_t)k] = 1.0f - k / (float)trailPoints;
        }
        drawer.drawConnectedLines(L"-default-line-", trail, widths, trailColours, alphas);
        for (int ring = 0; ring < 3; ++ring)
        {
            // Scale cycles from 0.5 to 2 every second, and each ring is offset by a third of a
            // second.
            float s = 0.5f + std::fmod(t + ring * 0.33f, 1.0f) * 1.5f;
            // Subtracting 64 * s, half the scaled ring, centres the ring on the piece, and it
            // fades as it grows.
            drawer.drawImage(L"ring", TwoFloats(centre.x - 64.0f * s, centre.y - 64.0f * s), TwoFloats(s, s),
                             colours[p], 1.0f - std::fmod(t + ring * 0.33f, 1.0f));
        }
        drawer.drawImage(L"piece", TwoFloats(centre.x - 32.0f, centre.y - 32.0f), TwoFloats(1, 1), colours[p], 1.0f);
    }
}
}
