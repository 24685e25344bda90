/*
 * Opens a hidden SDL window with a double-buffered GL context, makes it current and sets up GLEW.
 * A failure at any step stores SDL's or GLEW's reason in message and leaves ready false, so a test
 * can check ok() before drawing. The destructor releases only the pieces that were made. The pixel
 * readers wait for queued GL work to finish, then read RGB bytes back.
 */
#include "support/GLTestContext.h"

#include <GL/glew.h>
#include <SDL.h>

#include "Zolkit/drawing/GlewInit.h"

GLTestContext::GLTestContext(int width, int height) : w(width), h(height)
{
    // A busy X server now and then refuses a connection; try a few times.
    int failures = 0;
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        // Gives up after ten failed tries with 200 ms between them, about two seconds in all, and
        // keeps SDL's last error.
        if (++failures == 10)
        {
            message = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        SDL_Delay(200);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        message = std::string("window: ") + SDL_GetError();
        return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        message = std::string("GL context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    if (!GlewInit::ensure(L"GLTestContext: "))
    {
        message = "GLEW could not be initialised";
        return;
    }
    ready = true;
}

GLTestContext::~GLTestContext()
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    // Balances the SDL_InitSubSystem call made by the constructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::array<int, 3> GLTestContext::pixel(int x, int y) const
{
    unsigned char rgb[3] = {0, 0, 0};
    // glFinish makes all queued drawing complete before the read, so the pixel holds the finished
    // frame.
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so a y counted from the top is flipped: with h = 180, y = 0
    // reads GL row 179 and y = 179 reads row 0.
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

std::vector<unsigned char> GLTestContext::readAll() const
{
    // Three bytes per pixel with no row padding: 320 x 180 gives 172800 bytes.
    std::vector<unsigned char> out((size_t)w * (size_t)h * 3, 0);
    glFinish();
    // Pack alignment 1 stops GL from padding each row to 4 bytes; with a width such as 321, an RGB
    // row of 963 bytes would otherwise overrun the w * h * 3 buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void GLTestContext::clear() const
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLTestContext::swap() const
{
    SDL_GL_SwapWindow(window);
}
