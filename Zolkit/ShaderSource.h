#pragma once
// A shader for the loading screen to compile and register under its name.

#include <string>

struct ShaderSource
{
    std::wstring name;
    std::wstring vertexSource;
    std::wstring fragmentSource;
};
