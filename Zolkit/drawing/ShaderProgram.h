#pragma once
// A linked GLSL program of the shader drawer and the uniform locations every
// drawing operation drives, plus the extra float uniforms added by name.

#include <map>
#include <string>

struct ShaderProgram
{
    unsigned int program = 0;
    int projectionUniform = 0;
    int modelviewUniform = 0;
    int colourUniform = 0;
    int baseTextureUniform = 0;
    int textureExistsUniform = 0;
    int useVertexColourUniform = 0;
    std::map<std::wstring, int> uniforms;
};
