#pragma once
// A small SDL window with SDL's default OpenGL context, made current, and GLEW
// initialised, for tests that need real GL (run under Xvfb on Mesa's software
// renderer). Pixel helpers read the back buffer of the window.
//
//   GLTestContext gl(320, 180);
//   ASSERT_TRUE(gl.ok()) << gl.error();
//   ... draw ...
//   auto rgb = gl.pixel(10, 20);   // x, y from the top-left

#include <array>
#include <string>
#include <vector>

struct SDL_Window;

class GLTestContext
{
public:
    explicit GLTestContext(int width = 320, int height = 180);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool ok() const { return ready; }
    const std::string& error() const { return message; }
    int width() const { return w; }
    int height() const { return h; }

    // RGB of the pixel at (x, y), y counted from the top of the window.
    std::array<int, 3> pixel(int x, int y) const;
    // The whole window, RGB, rows from the bottom (as glReadPixels gives them).
    std::vector<unsigned char> readAll() const;
    // Clears the window to opaque black.
    void clear() const;
    void swap() const;

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    int w, h;
    bool ready = false;
    std::string message;
};
