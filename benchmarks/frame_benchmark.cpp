// Draws a scene as busy as the games get, for N frames at 1280 x 720 through
// the shader drawer, then as many empty frames (begin, end, swap), and
// prints as its last two lines
//   fps F cpu_ms_per_frame C
//   empty_fps F empty_cpu_ms_per_frame C
// Usage: frame_benchmark [frames] [--single]   (default 600; --single draws
// every sprite at once instead of gathering them into batches)

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/AppSettings.h"
#include "support/BusyScene.h"

int main(int argc, char** argv)
{
    int frames = 600;
    bool single = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--single")
            single = true;
        else if (std::atoi(argv[i]) > 0)
            frames = std::atoi(argv[i]);
    }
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
        BusyScene::loadImages(drawer);
        drawer.setSpriteBatching(!single);

        auto measure = [&](bool busy, double& fps, double& cpuMs) {
            std::clock_t cpuStart = std::clock();
            auto wallStart = std::chrono::steady_clock::now();
            for (int f = 0; f < frames; ++f)
            {
                SDL_Event event;
                while (SDL_PollEvent(&event))
                {
                }
                drawer.beginFrame();
                if (busy)
                    BusyScene::draw(drawer, f);
                drawer.endFrame();
                SDL_GL_SwapWindow(window);
            }
            glFinish();
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            double cpu = (double)(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            fps = frames / wall;
            cpuMs = cpu * 1000.0 / frames;
        };
        double fps = 0, cpuMs = 0, emptyFps = 0, emptyCpuMs = 0;
        measure(true, fps, cpuMs);
        measure(false, emptyFps, emptyCpuMs);
        std::printf("frames %d at %dx%d: %d rotated sprites, %d pieces with rings and %d-point trails, %s\n", frames,
                    width, height, BusyScene::particles, BusyScene::pieces, BusyScene::trailPoints,
                    single ? "each sprite drawn at once" : "sprites gathered into batches");
        std::printf("fps %.1f cpu_ms_per_frame %.3f\n", fps, cpuMs);
        std::printf("empty_fps %.1f empty_cpu_ms_per_frame %.3f\n", emptyFps, emptyCpuMs);
    }
    // The drawer is gone before the context, and makes no GL call on the way.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
