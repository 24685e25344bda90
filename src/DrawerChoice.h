#pragma once
// Which renderer the "drawer" option picks. Kept apart from the renderers so
// that the choice can be tested without an OpenGL context.

#include <functional>
#include <string>

enum class DrawerKind
{
    Shader,        // GLESDrawer
    FixedFunction  // GLImmediateDrawer
};

// Exactly "GLImmediateDrawer" picks the fixed-function renderer without asking
// about shaders; every other name takes the shader renderer when
// shadersSupported says so, and otherwise logs the fallback line.
DrawerKind chooseDrawer(const std::wstring& name, const std::function<bool()>& shadersSupported);
