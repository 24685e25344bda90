// Draws a scene as busy as the games get, for N frames at 1280 x 720 through
// the shader drawer, and prints as its last line
//   fps F cpu_ms_per_frame C
// Usage: frame_benchmark [frames]   (default 600)

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/AppSettings.h"

namespace
{
// A soft round spot of the given size, premultiplied white.
unsigned char* spot(int size, float ring)
{
    unsigned char* p = new unsigned char[(size_t)size * (size_t)size * 4];
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            float a = ring > 0.0f ? std::fmax(0.0f, 1.0f - std::fabs(d - ring) * 8.0f) : std::fmax(0.0f, 1.0f - d);
            unsigned char v = (unsigned char)(a * 255.0f);
            unsigned char* px = p + ((size_t)y * (size_t)size + (size_t)x) * 4;
            px[0] = px[1] = px[2] = px[3] = v;
        }
    return p;
}
}

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    if (frames <= 0)
        frames = 600;
    const int width = 1280, height = 720;

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "frame_benchmark: SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("frame_benchmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        std::fprintf(stderr, "frame_benchmark: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    if (!GLESDrawer::isSupported())
    {
        std::fprintf(stderr, "frame_benchmark: the shader drawer is not supported here\n");
        return 1;
    }
    {
        AppSettings settings;
        settings.drawingAreaMode = AdaptHeight;
        GLESDrawer drawer;
        drawer.init(width, height, &settings);
        drawer.loadSingleImage(spot(32, 0.0f), 32, 32, L"particle");
        drawer.loadSingleImage(spot(64, 0.0f), 64, 64, L"piece");
        drawer.loadSingleImage(spot(128, 0.8f), 128, 128, L"ring");

        const int particles = 543, pieces = 4, trailPoints = 48;
        const float background[3] = {1.0f, 1.0f, 1.0f};
        const float colours[4][3] = {{1, 0.2f, 0.2f}, {0.2f, 0.4f, 1}, {0.2f, 0.8f, 0.2f}, {1, 0.8f, 0.1f}};
        std::vector<TwoFloats> trail(trailPoints);
        std::vector<float> widths(trailPoints);
        std::vector<ColourRGB> trailColours(trailPoints);
        std::vector<float> alphas(trailPoints);

        std::clock_t cpuStart = std::clock();
        auto wallStart = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f)
        {
            SDL_Event event;
            while (SDL_PollEvent(&event))
            {
            }
            float t = f / 60.0f;
            drawer.beginFrame();
            drawer.fillRect(TwoFloats(0, 0), *drawer.getDrawingAreaSize(), background, 1.0f);
            for (int i = 0; i < particles; ++i)
            {
                float a = i * 0.37f + t;
                float r = 80.0f + (i % 97) * 4.0f;
                TwoFloats pos(640.0f + r * std::sin(a), 360.0f + r * std::cos(a) * 0.6f);
                drawer.drawImageRotated(L"particle", pos, a * 3.0f, TwoFloats(16, 16), TwoFloats(0.5f, 0.5f),
                                        colours[i % 4], 1.0f - (i % 32) / 32.0f);
            }
            for (int p = 0; p < pieces; ++p)
            {
                float a = t * 0.7f + p * 1.5708f;
                TwoFloats centre(640.0f + 300.0f * std::sin(a), 360.0f + 200.0f * std::cos(a));
                for (int k = 0; k < trailPoints; ++k)
                {
                    float ak = a - k * 0.02f;
                    trail[(size_t)k] = TwoFloats(640.0f + 300.0f * std::sin(ak), 360.0f + 200.0f * std::cos(ak));
                    widths[(size_t)k] = 12.0f * (1.0f - k / (float)trailPoints);
                    trailColours[(size_t)k] = ColourRGB{{colours[p][0], colours[p][1], colours[p][2]}};
                    alphas[(size_t)k] = 1.0f - k / (float)trailPoints;
                }
                drawer.drawConnectedLines(L"-default-line-", trail, widths, trailColours, alphas);
                for (int ring = 0; ring < 3; ++ring)
                {
                    float s = 0.5f + std::fmod(t + ring * 0.33f, 1.0f) * 1.5f;
                    drawer.drawImage(L"ring", TwoFloats(centre.x - 64.0f * s, centre.y - 64.0f * s), TwoFloats(s, s),
                                     colours[p], 1.0f - std::fmod(t + ring * 0.33f, 1.0f));
                }
                drawer.drawImage(L"piece", TwoFloats(centre.x - 32.0f, centre.y - 32.0f), TwoFloats(1, 1), colours[p],
                                 1.0f);
            }
            drawer.endFrame();
            SDL_GL_SwapWindow(window);
        }
        glFinish();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        double cpu = (double)(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        std::printf("frames %d at %dx%d: %d rotated sprites, %d pieces with rings and %d-point trails\n", frames,
                    width, height, particles, pieces, trailPoints);
        std::printf("fps %.1f cpu_ms_per_frame %.3f\n", frames / wall, cpu * 1000.0 / frames);
    }
    // The drawer is gone before the context, and makes no GL call on the way.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
